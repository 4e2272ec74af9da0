/*
 * Runs the main mode's HUD: the clock with its final alert, the revive popup, the change to the
 * boss fight and the result screens. The longer flows are chains of callbacks, each step starting
 * the next: ShowTimeOver leads through black into ShowBossFight, and ShowEndView through the
 * ranking board and a touch to the reward screen. Init must run before the boss banner is first
 * shown, because it sets the place the banner slides in from.
 */
#include "screens/UI/InGameView_Main.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/resources/ComponentRegistry.h"
#include "gameplay/Helper.h"
#include "screens/UI/FadeView.h"
#include "screens/UI/ReviveView.h"
#include "toolkit/Util/ObjectUtil.h"

namespace Ashgrove::UI {

ENGINE_REGISTER_COMPONENT(InGameView_Main, "Ashgrove::UI::InGameView_Main");

using engine::Vector2;
using Korvane::Util::ObjectUtil;

namespace {
// Returns the tween so callers can add an ease and a completion step; the target is an anchored
// position, not an offset.
engine::Tween MoveAnchored(engine::RectTransform* rt, Vector2 to, float duration) {
    return engine::To<Vector2>([rt] { return rt->anchoredPosition(); }, [rt](Vector2 v) { rt->SetAnchoredPosition(v); },
                               to, duration)
        .SetTarget(rt);
}
}  // namespace

void InGameView_Main::Reflect(engine::FieldVisitor& v) {
    InGameView::Reflect(v);
    v.Field("_bossRank", _bossRank);
    v.Field("_leftTime", _leftTime);
    v.Field("_bossLevel", _bossLevel);
    v.Field("_timeText", _timeText);
    v.Field("_timeAlertText", _timeAlertText);
    v.Field("_bossFightText", _bossFightText);
    v.Field("_welldoneText", _welldoneText);
}

// Shifts the banner left by its own width, so a banner 800 wide at x 0 waits at -800. The shift is
// relative, so a second call would move it again.
void InGameView_Main::Init() {
    if (!_bossFightText) return;
    const Vector2 p = _bossFightText->anchoredPosition();
    _bossFightText->SetAnchoredPosition({p.x - _bossFightText->rect().width, p.y});
}

void InGameView_Main::SetBossLevel(int level) {
    if (_bossLevel) _bossLevel->SetText(engine::Format("{0}", level));
}

// Rounds to whole seconds first: 125.4 gives "02:05", and -0.3 still gives "00:00". Below zero
// after rounding the text is empty.
std::string InGameView_Main::TimeText(float leftTime) {
    const int s = engine::Mathf::RoundToInt(leftTime);
    if (s < 0) return {};
    return engine::Format("{0:D2}:{1:D2}", s / 60, s % 60);
}

void InGameView_Main::RefreshGameTime(float leftTime) {
    const int s = engine::Mathf::RoundToInt(leftTime);
    if (s < 0) return;
    const std::string text = TimeText(leftTime);
    if (s <= 4 && _timeAlertText) {
        // The pulse loops without end, so the flag lets it start once only. Starting it on every
        // refresh would stack tweens, each growing from an already enlarged scale.
        if (!_isTimmerAction) {
            _isTimmerAction = true;
            engine::Transform* t = _timeAlertText->transform();
            _alertPulse = engine::DOScale(t, t->localScale() * 1.2f, 0.2f)
                              .SetEase(engine::Ease::Linear)
                              .SetLoops(-1, engine::LoopType::Yoyo);
        }
        if (!_timeAlertText->gameObject()->activeSelf()) _timeAlertText->gameObject()->SetActive(true);
        _timeAlertText->SetText(text);
    }
    if (_timeText) _timeText->SetText(text);
}

// The joystick is hidden while the popup waits for an answer. Both answers are wrapped so that the
// caller's action runs first and the joystick comes back after it.
void InGameView_Main::ShowReviveView(Action onRevive, Action noRevive) {
    if (GO_Joystick) GO_Joystick->SetActive(false);
    engine::Ref<engine::GameObject> joystick = GO_Joystick;
    auto withJoystick = [joystick](Action a) {
        return [joystick, a = std::move(a)] {
            if (a) a();
            if (joystick) joystick->SetActive(true);
        };
    };
    auto* popup = ObjectUtil::LoadAndInstantiate<ReviveView>(PATH_REVIVEVIEW, transform());
    if (!popup) {
        engine::Debug::LogError(std::string(PATH_REVIVEVIEW) + "의 프리팹이 없습니다.");
        // Without the popup nobody can answer: treat the death as a refusal, one frame later so
        // the caller's death handling finishes first.
        Action refuse = withJoystick(std::move(noRevive));
        // A coroutine needs an active object, so with the HUD inactive the refusal runs at once.
        if (gameObject()->activeInHierarchy()) StartCoroutine(Co_NextFrame(std::move(refuse)));
        else refuse();
        return;
    }
    popup->Init(withJoystick(std::move(onRevive)), withJoystick(std::move(noRevive)));
}

engine::Routine InGameView_Main::Co_NextFrame(Action action) {
    co_await engine::NextFrame();
    if (action) action();
}

// The banner enters from the left, then leaves to the right while the screen fades to black. The
// callback runs once it is black and before ShowBossFight clears it, so changes made there happen
// unseen. Without a banner the fade starts directly.
void InGameView_Main::ShowTimeOver(Action callback) {
    const float f = kTimeOverFade;
    engine::Ref<InGameView_Main> self(this);
    auto afterBlack = [self, callback = std::move(callback), f] {
        if (callback) callback();
        if (self) self->ShowBossFight(f);
    };
    engine::RectTransform* banner = _welldoneText.get();
    if (!banner) {
        FadeView::DoFade(f, true, afterBlack);
        return;
    }
    const float w = banner->rect().width;
    const Vector2 p = banner->anchoredPosition();
    banner->SetAnchoredPosition({p.x - w, p.y});
    banner->gameObject()->SetActive(true);
    MoveAnchored(banner, {0, 0}, f).SetEase(engine::Ease::OutExpo).OnComplete([banner, w, f, afterBlack] {
        MoveAnchored(banner, {w, 0}, f).SetEase(engine::Ease::InExpo);
        FadeView::DoFade(f, true, afterBlack);
    });
}

// The banner slides in only after the black has cleared, stops at the centre and leaves to the
// right in half the time.
void InGameView_Main::ShowBossFight(float fadeDuration) {
    engine::Ref<engine::RectTransform> banner = _bossFightText;
    FadeView::DoFade(fadeDuration, false, [banner, fadeDuration] {
        if (!banner) return;
        banner->gameObject()->SetActive(true);
        engine::RectTransform* rt = banner.get();
        const float w = rt->rect().width;
        MoveAnchored(rt, {0, 0}, fadeDuration).SetEase(engine::Ease::OutExpo).OnComplete([rt, w, fadeDuration] {
            MoveAnchored(rt, {w, 0}, fadeDuration / 2).SetEase(engine::Ease::InExpo);
        });
    });
}

void InGameView_Main::ShowEndView(float delayTime, bool showShadow) {
    if (_isAdRewardClear) return;
    // Set before the delay starts, so a second call during the wait cannot open a second ranking
    // board.
    _isAdRewardClear = true;
    engine::Ref<InGameView_Main> self(this);
    StartCoroutine(Helper::DelayCallRoutine(delayTime, [self, showShadow] {
        if (self) self->OpenRankingView(showShadow);
    }));
}

void InGameView_Main::OpenRankingView(bool showShadow) {
    auto prefab = engine::Resources::Load<engine::Template>(PATH_RANKINGVIEW);
    engine::GameObject* board = prefab ? ObjectUtil::Instantiate(prefab, transform()) : nullptr;
    if (!board) {
        engine::Debug::LogError(std::string(PATH_RANKINGVIEW) + "의 프리팹이 없습니다.");
        return;
    }
    engine::Ref<InGameView_Main> self(this);
    engine::Ref<engine::GameObject> boardRef(board);
    // Handed to the board's Init, which decides when to begin waiting for the touch. The
    // references are tested on use because the HUD or board may be gone by then.
    auto waitTouch = [self, showShadow, boardRef] {
        if (self) self->StartCoroutine(self->Co_WaitTouch(showShadow, boardRef));
    };
    if (auto& init = InGameLinks::Current().InitRankingView) init(board, showShadow, waitTouch);
}

// After the touch the top view is told first, then the reward screen is created, and the board
// goes last.
engine::Routine InGameView_Main::Co_WaitTouch(bool showShadow, engine::Ref<engine::GameObject> board) {
    // Checked from the frame of the call: a touch that has just begun, or the mouse going down.
    for (;;) {
        const bool touched = engine::Input::touchCount() > 0 &&
                             engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
        if (touched || engine::Input::GetMouseButtonDown(0)) break;
        co_await engine::NextFrame();
    }
    if (auto& f = InGameLinks::Current().TopViewOnEndView) f();
    auto prefab = engine::Resources::Load<engine::Template>(PATH_REWARDVIEW);
    engine::GameObject* reward = prefab ? ObjectUtil::Instantiate(prefab, transform()) : nullptr;
    if (!reward) engine::Debug::LogError(std::string(PATH_REWARDVIEW) + "의 프리팹이 없습니다.");
    else if (auto& init = InGameLinks::Current().InitRewardView) init(reward, showShadow);
    // Done even when the reward template is missing, so the board does not stay on screen.
    if (board) engine::Object::Destroy(board.get());
}

void InGameView_Main::OnEnd() {
    auto hide = [](engine::GameObject* go) {
        if (go) go->SetActive(false);
    };
    hide(GO_Joystick.get());
    hide(GO_Buff.get());
    hide(_bossRank.get());
    hide(_leftTime.get());
    if (_timeAlertText) hide(_timeAlertText->gameObject());
    if (_bossFightText) hide(_bossFightText->gameObject());
    if (_welldoneText) hide(_welldoneText->gameObject());
    // Also stops later RefreshPlayerRank calls from bringing the player's row back.
    SetActive_Rank(false);
    if (TMP_AliveCount) hide(TMP_AliveCount->gameObject());
}

}  // namespace Ashgrove::UI

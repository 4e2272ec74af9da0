/*
 * Runs the HUD of a season-event match: it loads the item counter prefab for the scene's mode,
 * hides it during the start delay, brings it back afterwards and puts up a result screen at the
 * end. The mode comes from InGameSource and its name is the suffix of both prefab paths, so each
 * mode needs its own pair of prefabs. Calls to other views go through the InGameLinks hooks, where
 * Call skips an unset one. OnEnd leads to ShowEndView, which _isAdRewardClear keeps from running
 * twice.
 */
#include "screens/UI/InGameView_SeasonEvent.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "gameplay/Helper.h"
#include "screens/CountDownView.h"
#include "toolkit/Util/ObjectUtil.h"
#include "toolkit/Util/TransformExtensions.h"

namespace Ashgrove::UI {

ENGINE_REGISTER_COMPONENT(InGameView_SeasonEvent, "Ashgrove::UI::InGameView_SeasonEvent");

using Korvane::Util::ObjectUtil;

namespace {
void Call(const std::function<void()>& f) {
    if (f) f();
}
engine::GameObject* Create(const std::string& path, engine::Transform* parent) {
    auto prefab = engine::Resources::Load<engine::Template>(path);
    return prefab ? ObjectUtil::Instantiate(prefab, parent) : nullptr;
}
}  // namespace

std::string InGameView_SeasonEvent::ModeName() {
    const auto& mode = InGameSource::Current().SceneMode;
    return engine::EnumToString(mode ? mode() : EGameMode::Unknown);
}

int InGameView_SeasonEvent::SeasonEventType() {
    const auto& mode = InGameSource::Current().SceneMode;
    switch (mode ? mode() : EGameMode::Unknown) {
        case EGameMode::Christmas: return 1;
        case EGameMode::Snack: return 2;
        default: return 0;
    }
}

void InGameView_SeasonEvent::Init() {
    Call(InGameLinks::Current().HideTopView);
    Call(InGameLinks::Current().HideMiddleView);
    const std::string mode = ModeName();
    // In the Snack mode the path becomes UI/EventItemHUD_Snack.
    engine::GameObject* hud = Create(std::string(PATH_EVENTITEMHUD) + "_" + mode, RTF_StretchRect.get());
    if (!hud) {
        engine::Debug::LogError(engine::Format("{0}_{1}에 프리팹이 없습니다.", PATH_EVENTITEMHUD, mode));
        return;
    }
    _eventItemHud = dynamic_cast<engine::RectTransform*>(hud->transform());
    Korvane::Util::TransformExtensions::SetFullStretch(_eventItemHud.get());
}

void InGameView_SeasonEvent::OnStartDelay() {
    Call(InGameLinks::Current().StartMatch);
    Call(InGameLinks::Current().PlayBGM);
    Call(InGameLinks::Current().MiddleViewShowEventReady);
    // Init leaves _eventItemHud empty when the prefab is missing, so every later use has to test
    // it.
    if (_eventItemHud) _eventItemHud->gameObject()->SetActive(false);
    SetActive_Rank(false);
    Show();
    StartNavigate();
}

void InGameView_SeasonEvent::OnEndDelay() {
    if (_eventItemHud) _eventItemHud->gameObject()->SetActive(true);
    SetActive_Rank(true);
}

void InGameView_SeasonEvent::OnEnd() {
    if (GO_Joystick) GO_Joystick->SetActive(false);
    if (GO_Buff) GO_Buff->SetActive(false);
    if (TMP_AliveCount) TMP_AliveCount->gameObject()->SetActive(false);
    if (CountDownView* cd = CountDownView::Instance()) cd->Release();
    ShowEndView(2, false);
}

void InGameView_SeasonEvent::ShowEndView(float delayTime, bool /*showShadow*/) {
    // The flag is set before the delay starts, not when the screen appears, so a second call
    // during the wait is dropped too.
    if (_isAdRewardClear) return;
    _isAdRewardClear = true;
    const auto& countsOf = InGameSource::Current().PlayerEventItemCounts;
    // Read now and captured by value: items counted during the delay don't change the result.
    InGameSource::ItemCounts counts = countsOf ? countsOf() : InGameSource::ItemCounts{};
    engine::Ref<InGameView_SeasonEvent> self(this);
    StartCoroutine(Helper::DelayCallRoutine(delayTime, [self, counts] {
        // The view may be gone by the time the delay ends.
        if (!self) return;
        if (self->_eventItemHud) self->_eventItemHud->gameObject()->SetActive(false);
        Call(InGameLinks::Current().TopViewOnEndView);
        const std::string path = std::string(PATH_EVENTREWARDVIEW) + "_" + ModeName();
        engine::GameObject* screen = Create(path, self->transform());
        if (!screen) {
            engine::Debug::LogError(path + "에 프리팹이 없습니다.");
            return;
        }
        self->_eventRewardView = screen;
        if (auto& init = InGameLinks::Current().InitEventRewardView) init(screen, SeasonEventType(), counts);
    }));
}

}  // namespace Ashgrove::UI

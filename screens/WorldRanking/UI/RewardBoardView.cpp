/*
 * Shows the next rank reward and pays it out when the button is pressed. Refresh asks
 * WorldRankingManager for the reward and keeps it in _data and _rewardable, from which the texts,
 * the button and the reddot action follow. OnPressButton asks again, pays only if the answer still
 * matches _data, records the claim and refreshes. Show and Hide run Co_Transition, which switches
 * input through the canvas group once the animation has played. Init adds the click handler that
 * Release removes.
 */
#include "screens/WorldRanking/UI/RewardBoardView.h"

#include "appcore/Core/User.h"
#include "appcore/UserData.h"
#include "engine/core/Format.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "gameplay/SoundManager.h"
#include "screens/Currency/CoinHUD.h"
#include "screens/Currency/JamHUD.h"
#include "screens/WorldRanking/WorldRankingManager.h"
#include "toolkit/Util/CoroutineUtil.h"

namespace Ashgrove::WorldRanking::UI {

ENGINE_REGISTER_COMPONENT(RewardBoardView, "Ashgrove::WorldRanking::UI::RewardBoardView");

namespace {
void PlayState(const engine::Ref<engine::Animator>& animator, const char* state) {
    if (auto* a = animator.get()) a->Play(state);
}
void SetBlocking(const engine::Ref<engine::CanvasGroup>& group, bool on) {
    if (auto* g = group.get()) {
        g->interactable = on;
        g->blocksRaycasts = on;
    }
}
}  // namespace

void RewardBoardView::Reflect(engine::FieldVisitor& v) {
    v.Field("_canvasGroup", _canvasGroup);
    v.Field("_animator", _animator);
    v.Field("_imgBG", _imgBG);
    v.Field("_txtMyGoal", _txtMyGoal);
    v.Field("_txtRanking", _txtRanking);
    v.Field("_btn", _btn);
    v.Field("_btnAnimator", _btnAnimator);
    v.Field("_imgBtnBG", _imgBtnBG);
    v.Field("_txtReward", _txtReward);
    v.Field("_imgCoin", _imgCoin);
    v.Field("_txtCoin", _txtCoin);
    v.Field("_mark_SpreadHUD", _mark_SpreadHUD);
    v.Field("_sprCoin", _sprCoin);
    v.Field("_sprGem", _sprGem);
    v.Field("_sprBtnBG", _sprBtnBG);
    v.Field("_sprBtnRewardableBG", _sprBtnRewardableBG);
}

void RewardBoardView::Init() {
    _data = nullptr;
    _rewardable = false;
    // A non-zero _btnToken marks the handler as added, so a repeated Init does not make one press
    // count twice. The handler reaches the view through a Ref and tests it instead of holding a
    // raw pointer.
    if (auto* b = _btn.get(); b && !_btnToken) {
        engine::Ref<RewardBoardView> self(this);
        _btnToken = b->onClick.Add([self] {
            if (auto* v = self.get()) v->OnPressButton();
        });
    }
    SetBlocking(_canvasGroup, false);
    PlayState(_animator, ANI_IDLE);
    PlayState(_btnAnimator, ANI_BTN_IDLE);
    // Runs last, so that a reward that can already be claimed replaces the idle button state set
    // above.
    Refresh();
}

void RewardBoardView::SetReddot(bool on) {
    // Without an action the value is dropped, so an action registered later hears nothing until
    // the next Refresh.
    if (_activeReddot) _activeReddot(on);
}

void RewardBoardView::Refresh() {
    bool rewardable = false;
    _data = WorldRankingManager::GetNextRewardData(rewardable);
    // The flag counts only together with a reward, so _rewardable is never true while _data is
    // null.
    _rewardable = _data && rewardable;
    // With no reward, dashes, the coin sprite and a disabled button replace whatever the previous
    // reward left on the board.
    if (!_data) {
        SetReddot(false);
        if (auto* t = _txtRanking.get()) {
            t->SetColor(engine::Color::white());
            t->SetText("-");
        }
        if (auto* t = _txtCoin.get()) t->SetText("-");
        if (auto* img = _imgBtnBG.get()) img->SetSprite(_sprBtnBG);
        if (auto* img = _imgCoin.get()) img->SetSprite(_sprCoin);
        if (auto* b = _btn.get()) b->SetInteractable(false);
        PlayState(_btnAnimator, ANI_BTN_IDLE);
        return;
    }
    SetReddot(_rewardable);
    if (auto* t = _txtRanking.get()) {
        t->SetColor(_rewardable ? TXT_COLOR_REWARDABLE : TXT_COLOR);
        t->SetText(RankText(_data->target_rank));
    }
    if (auto* img = _imgBtnBG.get()) img->SetSprite(_rewardable ? _sprBtnRewardableBG : _sprBtnBG);
    if (auto* b = _btn.get()) b->SetInteractable(_rewardable);
    PlayState(_btnAnimator, _rewardable ? ANI_BTN_REWARDABLE : ANI_BTN_IDLE);
    if (auto* img = _imgCoin.get()) img->SetSprite(_data->reward_type == REWARD_TYPE_COIN ? _sprCoin : _sprGem);
    if (auto* t = _txtCoin.get()) t->SetText(ToCurrencyStr(_data->reward_value));
}

void RewardBoardView::RegistReddotAction(std::function<void(bool)> action) {
    // An empty action is ignored too. Release frees the slot for another action.
    if (_activeReddot || !action) return;
    _activeReddot = std::move(action);
}

void RewardBoardView::OnPressButton() {
    SoundManager* sound = SoundManager::Instance();
    if (sound) sound->PlayButtonClick();
    // Only what the board offers and only while it can be claimed: a press that arrives after
    // the rank changed (or twice before the refresh) pays nothing.
    bool rewardable = false;
    const auto data = WorldRankingManager::GetNextRewardData(rewardable);
    // The last test compares pointers, so it relies on the manager handing out the same object for
    // the same reward; a fresh copy on each call would make every press fail here.
    if (!data || !rewardable || data != _data) {
        Refresh();
        return;
    }
    PlayState(_btnAnimator, ANI_BTN_REWARDABLE);
    // Without the mark, the coins or gems start from the board's own position.
    const engine::Vector3 from = _mark_SpreadHUD ? _mark_SpreadHUD->position() : transform()->position();
    // Gems fly into the gem counter, coins into the coin counter.
    if (data->reward_type == REWARD_TYPE_GEM) {
        JamHUD::SetSpreadPoint(from);
        UserData::SetJamCoin(UserData::JamCoin() + data->reward_value);
    } else if (data->reward_type == REWARD_TYPE_COIN) {
        CoinHUD::SetSpreadPoint(from);
        Korvane::Core::User::SetCoin(Korvane::Core::User::Coin() + data->reward_value);
        // Saved now rather than at the next scene change: the claim is recorded at once below.
        Korvane::Core::User::Save();
    }
    // Recorded before the Refresh below, which asks the manager again; in the other order the
    // board could go on offering the reward just paid.
    WorldRankingManager::CompleteReward(data);
    if (sound) sound->PlayCoinJingle();
    Helper::Haptic(HapticTypes::LightImpact);
    Refresh();
}

engine::Routine RewardBoardView::Co_Transition(const char* state, bool interactable) {
    PlayState(_animator, state);
    // Gives the animator a frame to enter the new state before its time is read below.
    co_await engine::NextFrame();
    // Captures only `this` (the routine's owner): a capture with a destructor inside a co_await
    // expression is destroyed twice by this compiler.
    co_await Korvane::Util::CoroutineUtil::WaitUntil([this] {
        // Done once the state has played through. A missing or disabled animator counts as done,
        // since waiting for its time to reach 1 might never end.
        engine::Animator* a = _animator.get();
        return !a || !a->isActiveAndEnabled() || a->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f;
    });
    SetBlocking(_canvasGroup, interactable);
}

void RewardBoardView::Show() {
    // A transition still waiting would otherwise set its own input state later: an old Hide could
    // lock a board that has just been shown.
    if (_coSequence.IsRunning()) _coSequence.Stop();
    // An inactive board skips the animation and gets its input state at once.
    if (!gameObject()->activeInHierarchy()) {
        SetBlocking(_canvasGroup, true);
        return;
    }
    _coSequence = StartCoroutine(Co_Transition(ANI_SHOW, true));
}

void RewardBoardView::Hide() {
    if (_coSequence.IsRunning()) _coSequence.Stop();
    if (!gameObject()->activeInHierarchy()) {
        SetBlocking(_canvasGroup, false);
        return;
    }
    // Input is switched off only after the idle state has played, as that is the last step of
    // Co_Transition.
    _coSequence = StartCoroutine(Co_Transition(ANI_IDLE, false));
}

void RewardBoardView::Release() {
    _activeReddot = nullptr;
    _data = nullptr;
    _rewardable = false;
    // Clears every listener of the button, not just this view's. The zero token below then lets
    // the next Init add the handler again.
    if (auto* b = _btn.get()) b->onClick.Clear();
    _btnToken = 0;
    PlayState(_animator, ANI_IDLE);
    PlayState(_btnAnimator, ANI_BTN_IDLE);
}

// The number of decimals shrinks as the value grows. From 100000 the integer division cuts the
// rest, so 250999 becomes 250 and reads "250K". The same steps repeat for millions, where 12345678
// reads "12.3M". Negative values fall into the first case and are not shortened.
std::string RewardBoardView::ToCurrencyStr(int n) {
    if (n <= 999) return engine::Format("{0:0}", n);
    if (n <= 9999) return engine::Format("{0:0.00}K", static_cast<float>(n) / 1000.0f);
    if (n <= 99999) return engine::Format("{0:0.0}K", static_cast<float>(n) / 1000.0f);
    if (n <= 999999) return engine::Format("{0:0}K", n / 1000);
    if (n <= 9999999) return engine::Format("{0:0.00}M", static_cast<float>(n) / 1000000.0f);
    if (n <= 99999999) return engine::Format("{0:0.0}M", static_cast<float>(n) / 1000000.0f);
    return engine::Format("{0:0}M", n / 1000000);
}

std::string RewardBoardView::RankText(int targetRank) {
    // Plain numbers take their ordinal suffix; shortened ones read "1.50Kth".
    if (targetRank >= 1 && targetRank <= 999) return ToCurrencyStr(targetRank) + Helper::GetRankText(targetRank);
    // Also reached by ranks below 1, so 0 reads "0th".
    return ToCurrencyStr(targetRank) + "th";
}

}  // namespace Ashgrove::WorldRanking::UI

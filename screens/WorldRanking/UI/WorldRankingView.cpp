/*
 * Opens and closes the ranking screen and keeps its two boards in step with the screen's own
 * animation. Show activates the object and starts Co_Show, which fills the boards once the screen
 * has arrived; Hide starts Co_Hide, which deactivates the object at its end. Calls made while
 * IsBusy holds are dropped, not queued. Init has to come before the first Show, because it sets up
 * the boards and attaches the close button.
 */
#include "screens/WorldRanking/UI/WorldRankingView.h"

#include "appcore/Analytics/AnalyticsHelper.h"
#include "appcore/UserData.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "gameplay/SoundManager.h"
#include "screens/PopupHelper.h"
#include "screens/WorldRanking/WorldRankingManager.h"
#include "toolkit/Util/CoroutineUtil.h"

namespace Ashgrove::WorldRanking::UI {

ENGINE_REGISTER_COMPONENT(WorldRankingView, "Ashgrove::WorldRanking::UI::WorldRankingView");

void WorldRankingView::Reflect(engine::FieldVisitor& v) {
    v.Field("_canvasGroup", _canvasGroup);
    v.Field("_leaderBoardView", _leaderBoardView);
    v.Field("_rewardBoardView", _rewardBoardView);
    v.Field("_animator", _animator);
    v.Field("_btnClose", _btnClose);
}

void WorldRankingView::SetBlocking(bool on) {
    if (auto* g = _canvasGroup.get()) {
        g->interactable = on;
        g->blocksRaycasts = on;
    }
}

bool WorldRankingView::IsShown() const {
    const engine::CanvasGroup* g = _canvasGroup.get();
    // Input is switched on only after the show animation, so an active object alone is not enough.
    // Without a canvas group this is always false.
    return gameObject()->activeSelf() && !IsBusy() && g && g->interactable;
}

void WorldRankingView::Init() {
    // The token keeps a repeated Init from adding a second close handler.
    if (auto* b = _btnClose.get(); b && !_closeToken) {
        engine::Ref<WorldRankingView> self(this);
        _closeToken = b->onClick.Add([self] {
            if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClick();
            if (auto* v = self.get()) v->Hide();
        });
    }
    if (auto* l = _leaderBoardView.get()) l->Init();
    if (auto* r = _rewardBoardView.get()) r->Init();
    SetBlocking(false);
}

void WorldRankingView::Show(std::function<void()> onHide) {
    if (IsBusy()) return;
    _onHide = std::move(onHide);
    // Comes before the coroutine starts, because the rows and the reward board animate only inside
    // an active hierarchy.
    gameObject()->SetActive(true);
    PopupHelper::Invoke(true);
    UserData::WorldRanking_Visit_Count += 1;
    Korvane::Tidewell::Analytics::AnalyticsHelper::SendCustomEventWorldRankingEnter();
    _coSequence = StartCoroutine(Co_Show());
}

void WorldRankingView::Hide() {
    // Nothing to hide on a screen that is not up (a second close press, or a Hide before Show).
    if (IsBusy() || !gameObject()->activeSelf()) return;
    // The callback is moved out and the member emptied before the call, since a moved-from
    // std::function need not be empty. It therefore runs at most once per Show, and at the start
    // of hiding, not after the animation.
    if (auto onHide = std::move(_onHide)) {
        _onHide = nullptr;
        onHide();
    }
    _coSequence = StartCoroutine(Co_Hide());
    PopupHelper::Invoke(false);
}

engine::Routine WorldRankingView::WaitForState() {
    // Captures only `this` (the routine's owner): a capture with a destructor inside a co_await
    // expression is destroyed twice by this compiler.
    co_await Korvane::Util::CoroutineUtil::WaitUntil([this] {
        engine::Animator* a = _animator.get();
        // An animator that cannot play would hold the screen for ever.
        return !a || !a->isActiveAndEnabled() || a->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f;
    });
}

engine::Routine WorldRankingView::Co_Show() {
    WorldRankingManager::Refresh(true, false);
    // Puts the boards back to their hidden state, so that they appear only after the screen's own
    // animation.
    if (auto* l = _leaderBoardView.get()) l->Hide();
    if (auto* r = _rewardBoardView.get()) r->Hide();
    if (auto* a = _animator.get()) a->Play(ANI_SHOW);
    co_await engine::NextFrame();
    co_await WaitForState();
    SetBlocking(true);
    // Refresh has to come before Show: it picks the layout and takes the rows that Show animates.
    if (auto* l = _leaderBoardView.get()) l->Refresh();
    if (auto* r = _rewardBoardView.get()) r->Refresh();
    if (auto* l = _leaderBoardView.get()) l->Show();
    if (auto* r = _rewardBoardView.get()) r->Show();
}

engine::Routine WorldRankingView::Co_Hide() {
    if (auto* a = _animator.get()) a->Play(ANI_HIDE);
    co_await engine::NextFrame();
    // Input goes off before the wait, the reverse of Co_Show, so the boards cannot be pressed
    // while the rest of the animation plays.
    SetBlocking(false);
    co_await WaitForState();
    if (auto* l = _leaderBoardView.get()) l->Hide();
    if (auto* r = _rewardBoardView.get()) r->Hide();
    // The handle is dropped before the object goes inactive, and the deactivation is the last
    // step, so nothing in this routine has to run after it.
    _coSequence.reset();
    gameObject()->SetActive(false);
}

void WorldRankingView::Refresh() {
    if (auto* l = _leaderBoardView.get()) l->Refresh();
    if (auto* r = _rewardBoardView.get()) r->Refresh();
}

// The reward board drops the action in its Release, so it has to be registered again after that.
void WorldRankingView::RegistReddotAction(std::function<void(bool)> action) {
    if (auto* r = _rewardBoardView.get()) r->RegistReddotAction(std::move(action));
}

// The close handler and its token stay in place, so a later Init sets up the boards again without
// adding a second handler.
void WorldRankingView::Release() {
    if (auto* l = _leaderBoardView.get()) l->Release();
    if (auto* r = _rewardBoardView.get()) r->Release();
}

}  // namespace Ashgrove::WorldRanking::UI

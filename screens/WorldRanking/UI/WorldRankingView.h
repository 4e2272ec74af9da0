#pragma once
// The full-screen ranking popup: leader board, reward board and a close button. Built once per
// run by the world-ranking manager, kept across scene loads, hidden until the first Show.
// States: hidden, showing (routine running, touches blocked), shown, hiding.
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "gameplay/Helper.h"
#include "screens/WorldRanking/UI/LeaderBoardView.h"
#include "screens/WorldRanking/UI/RewardBoardView.h"

namespace Ashgrove::WorldRanking::UI {

class WorldRankingView : public BehaviourBase {
public:
    static constexpr const char* ANI_SHOW = "Show";
    static constexpr const char* ANI_HIDE = "Hide";

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<LeaderBoardView> _leaderBoardView;
    engine::Ref<RewardBoardView> _rewardBoardView;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Button> _btnClose;

    void Init();
    // Ignored while a show or hide runs.
    void Show(std::function<void()> onHide);
    void Hide();
    void Refresh();
    void RegistReddotAction(std::function<void(bool)> action);
    void Release();

    // A show or hide routine is running.
    bool IsBusy() const { return _coSequence.IsRunning(); }
    // Shown and taking touches.
    bool IsShown() const;

    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Routine Co_Show();
    engine::Routine Co_Hide();
    engine::Routine WaitForState();
    void SetBlocking(bool on);

    engine::Coroutine _coSequence;
    std::function<void()> _onHide;
    engine::EventToken _closeToken = 0;
};

}  // namespace Ashgrove::WorldRanking::UI

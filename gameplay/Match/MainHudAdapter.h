#pragma once
// The main mode's HUD ("UI/InGameView_Main") as the match manager sees it, and what the HUD reads
// of the running match.
#include <memory>

#include "engine/core/Object.h"
#include "gameplay/Match/MatchView.h"

namespace Ashgrove {

namespace UI {
class InGameView_Main;
}
class IngameManager;

class MainHudAdapter : public IMainMatchView {
public:
    // Creates the HUD from its template and points the HUD's match source at `manager`; null
    // when the template is missing.
    static std::unique_ptr<IMainMatchView> Create(IngameManager* manager, const char* path);
    // Points the HUD's match source (player, rank, crown, scene mode) at `manager`; the event
    // mode's HUD shares it.
    static void LinkSource(IngameManager* manager);

    void Init() override;
    void Show() override;
    void Hide() override;
    void StartNavigate() override;
    void StopNavigate() override;
    void OnEnd() override;
    void ShowEndView(float delayTime, bool showShadow) override;
    void RefreshBuffValue(EAbilityType type, int value) override;
    void RefreshRanking(IMatchSnake* player, const std::array<IMatchSnake*, 3>& rankers) override;
    void RefreshPlayerRank(IMatchSnake* player, int rank) override;
    void RefreshAliveSnakeCount(int count) override;
    engine::Vector3 GetScreenPosition(const engine::Vector3& position) override;
    void SetBossLevel(int level) override;
    void RefreshGameTime(float leftTime) override;
    void ShowReviveView(Action onRevive, Action noRevive) override;
    void ShowTimeOver(Action callback) override;

    UI::InGameView_Main* View() const { return _view.get(); }

private:
    engine::Ref<UI::InGameView_Main> _view;
};

}  // namespace Ashgrove

#pragma once
// The season-event mode's HUD ("UI/InGameView_SeasonEvent") as the match manager sees it. It
// shares the main HUD's match source and adds the player's tally of collected event items,
// which the HUD hands to the event result screen.
#include <memory>

#include "engine/core/Object.h"
#include "gameplay/Match/MatchView.h"

namespace Ashgrove {

namespace UI {
class InGameView_SeasonEvent;
}
class IngameManager;

class EventHudAdapter : public IEventMatchView {
public:
    // Creates the HUD from its template and points the HUD's match source at `manager`; null
    // when the template is missing.
    static std::unique_ptr<IEventMatchView> Create(IngameManager* manager, const char* path);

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
    void OnStartDelay() override;
    void OnEndDelay() override;

    UI::InGameView_SeasonEvent* View() const { return _view.get(); }

private:
    engine::Ref<UI::InGameView_SeasonEvent> _view;
};

}  // namespace Ashgrove

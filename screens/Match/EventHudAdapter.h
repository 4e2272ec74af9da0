#pragma once
// The season-event mode's HUD ("UI/InGameView_SeasonEvent") as the match manager sees it. It
// shares the main HUD's match source and adds the player's tally of collected event items,
// which the HUD hands to the event result screen.
#include <memory>

#include "engine/core/Object.h"
#include "screens/Match/HudAdapter.h"
#include "screens/UI/InGameView_SeasonEvent.h"

namespace Ashgrove {

class IngameManager;

class EventHudAdapter : public HudAdapter<IEventMatchView, UI::InGameView_SeasonEvent> {
public:
    // Creates the HUD from its template and points the HUD's match source at `manager`; null
    // when the template is missing.
    static std::unique_ptr<IEventMatchView> Create(IngameManager* manager, const char* path);
    // Makes this the HUD every season-event match creates (at start-up).
    static void Install();

    void OnStartDelay() override;
    void OnEndDelay() override;

    UI::InGameView_SeasonEvent* View() const { return _view.get(); }
};

}  // namespace Ashgrove

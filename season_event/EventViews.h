#pragma once
// Builds the season events' popups into the game: both events' ViewFactory make their popup from
// its template (SeasonEvent/UI/SnackEventView, SeasonEvent/UI/ChristmasEventView). The event
// object keeps the popup across scene loads. Called once at start-up, before any popup is asked for.
namespace Ashgrove::SeasonEvent {

void InstallEventViews();

}  // namespace Ashgrove::SeasonEvent

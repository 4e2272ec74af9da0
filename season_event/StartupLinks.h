#pragma once
// What the match and the screens reach of the season events: the event-currency regeneration a
// play scene starts, the Snack quests every event match brings up to date at its end, and the
// live event, the events and the currency store the lobby, shop and event result screen use.
// Installed once at start-up.
namespace Ashgrove::SeasonEvent {

void InstallStartupLinks();

}  // namespace Ashgrove::SeasonEvent

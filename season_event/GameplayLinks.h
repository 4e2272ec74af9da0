#pragma once
// What the match reaches of the season events: the event-currency regeneration a play scene
// starts, and the Snack quests every event match brings up to date at its end. Installed once at
// start-up.
namespace Ashgrove::SeasonEvent {

void InstallGameplayLinks();

}  // namespace Ashgrove::SeasonEvent

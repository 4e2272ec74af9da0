/*
 * Connects the match code and the screens to the season events by filling their function slots.
 * Each Instance() call sits inside a lambda, so installing creates no event or currency object;
 * the first use of a link does. Static data must therefore be loaded before a link to an event is
 * used, not before the installation.
 */
#include "season_event/StartupLinks.h"

#include "gameplay/GameStateManager.h"
#include "gameplay/IngameManager_SeasonEvent.h"
#include "screens/SeasonEventHooks.h"
#include "season_event/CurrencyManager.h"
#include "season_event/CurrencyRegenerator.h"
#include "season_event/SeasonEventManager.h"

namespace Ashgrove::SeasonEvent {

namespace {
// Types without an event here give null, which callers must check.
Core::EventManager* EventOf(ESeasonEventType type) {
    switch (type) {
        case ESeasonEventType::Christmas: return &ChristmasEvent::ChristmasEventManager::Instance();
        case ESeasonEventType::Snack: return &SnackEvent::SnackEventManager::Instance();
        default: return nullptr;
    }
}
}  // namespace

void InstallStartupLinks() {
    GameStateManager::Links().CurrencyRegeneratorInit = [] { CurrencyRegenerator::Instance().Init(); };
    IngameManager_SeasonEvent::OnEventMatchEnd = [] { SnackEvent::SnackEventManager::Instance().UpdateEvent(); };

    SeasonEventHooks::LatestLive = [] { return SeasonEventManager::Instance().GetLatestLiveManagerInstance(); };
    SeasonEventHooks::Event = [](ESeasonEventType type) -> IEventManager* { return EventOf(type); };
    SeasonEventHooks::UpdateEvent = [](ESeasonEventType type) {
        // An unknown type is ignored, so callers needn't test it first.
        if (Core::EventManager* event = EventOf(type)) event->UpdateEvent();
    };
    SeasonEventHooks::TryAddCurrencyValue = [](ECurrencyType type, int amount) {
        return CurrencyManager::Instance().TryAddCurrencyValue(type, amount);
    };
    SeasonEventHooks::RefreshCurrencyListener = [](ECurrencyType type) { CurrencyManager::Instance().RefreshListner(type); };
}

}  // namespace Ashgrove::SeasonEvent

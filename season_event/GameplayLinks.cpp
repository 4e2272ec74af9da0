/*
 * Points two gameplay hooks at season-event singletons. Each lambda looks up its singleton only
 * when the hook fires, so installing them runs no event code.
 */
#include "season_event/GameplayLinks.h"

#include "gameplay/GameStateManager.h"
#include "gameplay/IngameManager_SeasonEvent.h"
#include "season_event/CurrencyRegenerator.h"
#include "season_event/SnackEvent/SnackEventManager.h"

namespace Ashgrove::SeasonEvent {

void InstallGameplayLinks() {
    GameStateManager::Links().CurrencyRegeneratorInit = [] { CurrencyRegenerator::Instance().Init(); };
    IngameManager_SeasonEvent::OnEventMatchEnd = [] { SnackEvent::SnackEventManager::Instance().UpdateEvent(); };
}

}  // namespace Ashgrove::SeasonEvent

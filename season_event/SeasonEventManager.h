#pragma once
// The registry of the season events, in the fixed order Christmas, Snack. Building it (the first
// Instance()) makes and reads both events, so static data must be loaded by then. Each event fixes
// its liveness when it is made: the answers stay those of the launch day.
//
//   if (IEventManager* live = SeasonEventManager::Instance().GetLatestLiveManagerInstance())
//       live->ShowTodayPopup();
#include <memory>
#include <vector>

#include "season_event/ChristmasEvent/ChristmasEventManager.h"
#include "screens/IEventManager.h"
#include "season_event/SnackEvent/SnackEventManager.h"

namespace Ashgrove::SeasonEvent {

class SeasonEventManager {
public:
    static SeasonEventManager& Instance();

    bool IsAnyEventOnLive() const;
    bool IsAnyEventInEarningReward() const;
    // The live event with the highest index (Snack before Christmas), or null when none is live.
    IEventManager* GetLatestLiveManagerInstance() const;
    // Index 0 Christmas, index 1 Snack.
    const std::vector<IEventManager*>& EventManagers() const { return _eventManagers; }

    // Tests: GetLatestLiveManagerInstance answers this event instead (null: the registered events).
    void SetLatestLiveManagerInstance(IEventManager* manager) { _latestLiveOverride = manager; }

    // Forgets the registry and both events (tests).
    static void ResetForTests();

private:
    SeasonEventManager();

    std::vector<IEventManager*> _eventManagers;
    IEventManager* _latestLiveOverride = nullptr;

    static inline std::unique_ptr<SeasonEventManager> _instance;
};

}  // namespace Ashgrove::SeasonEvent

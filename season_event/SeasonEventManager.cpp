/*
 * Answers questions about the season events by asking the registered ones, through borrowed
 * pointers.
 */
#include "season_event/SeasonEventManager.h"

namespace Ashgrove::SeasonEvent {

SeasonEventManager::SeasonEventManager() {
    // Order matters: the search for the latest live event runs from the back, so an event appended
    // last wins over earlier ones.
    _eventManagers.push_back(&ChristmasEvent::ChristmasEventManager::Instance());
    _eventManagers.push_back(&SnackEvent::SnackEventManager::Instance());
}

SeasonEventManager& SeasonEventManager::Instance() {
    if (!_instance) _instance.reset(new SeasonEventManager());
    return *_instance;
}

// Destroys the registry along with the events it points to, so the next Instance() collects fresh
// addresses.
void SeasonEventManager::ResetForTests() {
    _instance.reset();
    ChristmasEvent::ChristmasEventManager::ResetForTests();
    SnackEvent::SnackEventManager::ResetForTests();
}

bool SeasonEventManager::IsAnyEventOnLive() const {
    for (IEventManager* e : _eventManagers)
        if (e->IsLive()) return true;
    return false;
}

bool SeasonEventManager::IsAnyEventInEarningReward() const {
    for (IEventManager* e : _eventManagers)
        if (e->IsInEarningReward()) return true;
    return false;
}

IEventManager* SeasonEventManager::GetLatestLiveManagerInstance() const {
    // The override is returned without asking IsLive().
    if (_latestLiveOverride) return _latestLiveOverride;
    for (auto it = _eventManagers.rbegin(); it != _eventManagers.rend(); ++it)
        if ((*it)->IsLive()) return *it;
    return nullptr;
}

}  // namespace Ashgrove::SeasonEvent

#pragma once
// The season-event registry and the calls the lobby makes on a live event. For now a stub: no
// event is live unless one is registered (the events themselves come later).
#include <functional>

#include "appcore/Statics/SeasonEventTypes.h"

namespace Ashgrove::SeasonEvent {

class IEventManager {
public:
    using Callback = std::function<void()>;
    using CloseCallback = std::function<void(bool)>;
    virtual ~IEventManager() = default;
    virtual ESeasonEventType SeasonEventTypeEnum() const = 0;
    virtual void ShowPopup(Callback onHideCallback, CloseCallback onCloseCallback) = 0;
    virtual void ShowTodayPopup() = 0;
    // Stand-in for the events' own UpdateEvent (quests follow the currency balances).
    virtual void UpdateEvent() {}
};

class SeasonEventManager {
public:
    static SeasonEventManager& Instance() {
        static SeasonEventManager instance;
        return instance;
    }
    // The latest live event, or null when none is live.
    IEventManager* GetLatestLiveManagerInstance() const { return _latestLive; }
    void SetLatestLiveManagerInstance(IEventManager* manager) { _latestLive = manager; }

private:
    IEventManager* _latestLive = nullptr;
};

// The two events' own managers; null until the events exist.
struct ChristmasEventManager {
    static inline IEventManager* Instance = nullptr;
};
struct SnackEventManager {
    static inline IEventManager* Instance = nullptr;
};

}  // namespace Ashgrove::SeasonEvent

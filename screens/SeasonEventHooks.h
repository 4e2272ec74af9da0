#pragma once
// What the screens call in the season events, which sit above them: the season events fill these
// at start-up. Unset, a screen sees no live event, credits nothing and updates no quests.
#include <functional>

#include "appcore/Statics/SeasonEventTypes.h"
#include "screens/IEventManager.h"

namespace Ashgrove {

struct SeasonEventHooks {
    using ESeasonEventType = SeasonEvent::ESeasonEventType;
    using ECurrencyType = SeasonEvent::ECurrencyType;

    // SeasonEventManager GetLatestLiveManagerInstance: the live event that started last, or null.
    static inline std::function<SeasonEvent::IEventManager*()> LatestLive;
    // The Christmas or the Snack event, live or not; null for any other type.
    static inline std::function<SeasonEvent::IEventManager*(ESeasonEventType)> Event;
    // That event's UpdateEvent: its quests catch up with what was played and credited.
    static inline std::function<void(ESeasonEventType)> UpdateEvent;
    // The event-currency store: TryAddCurrencyValue and RefreshListner.
    static inline std::function<bool(ECurrencyType, int)> TryAddCurrencyValue;
    static inline std::function<void(ECurrencyType)> RefreshCurrencyListener;

    static SeasonEvent::IEventManager* GetLatestLive() { return LatestLive ? LatestLive() : nullptr; }
    static SeasonEvent::IEventManager* GetEvent(ESeasonEventType type) { return Event ? Event(type) : nullptr; }
};

}  // namespace Ashgrove

#pragma once
// One season event as the rest of the game sees it, without knowing which one it is.
#include <functional>

#include "appcore/Statics/SeasonEventTypes.h"

namespace Ashgrove::SeasonEvent {

class IEventManager {
public:
    using Callback = std::function<void()>;
    using CloseCallback = std::function<void(bool)>;

    virtual ~IEventManager() = default;
    virtual ESeasonEventType SeasonEventTypeEnum() const = 0;
    // The currency the event reports as its own (Apple for both events).
    virtual ECurrencyType CurrencyTypeEnum() const = 0;
    // Today within the event's start and end date (both days included); fixed at creation.
    virtual bool IsLive() const = 0;
    // Today within the start date and the reward-claim last date; fixed at creation.
    virtual bool IsInEarningReward() const = 0;
    // Quests completed or rewarded; 0 without quests.
    virtual int CompletedQuestCount() const = 0;
    // Opens the event popup. onHideCallback runs once it has closed; onCloseCallback is told how
    // the player left it (the Snack event only). Either may be empty.
    virtual void ShowPopup(Callback onHideCallback, CloseCallback onCloseCallback) = 0;
    // Opens the popup if this is the day's first request and the daily popup is switched on.
    virtual void ShowTodayPopup() = 0;
};

}  // namespace Ashgrove::SeasonEvent

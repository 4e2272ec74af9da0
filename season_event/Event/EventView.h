#pragma once
// What the event object needs of its popup, and the operations it hands to it.
//
// The popup view of each event implements IEventView on its component and registers how it is
// built (EventManager::ViewFactory, given the template path). Until a factory is registered the
// event has no popup: ShowPopup reports that the view could not be made and calls its hide
// callback at once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "appcore/Statics/SeasonEventTypes.h"
#include "engine/core/GameObject.h"

namespace Ashgrove::SeasonEvent::Core {

class IQuestInst;
class IAdsWatchinginfo;
class IEventPeriodInst;

// The event's operations as the popup calls them.
class EventViewContext {
public:
    using TryGetCurrentCurrencyAmount = std::function<int(ECurrencyType)>;
    using TryGetReward = std::function<void(IQuestInst* quest, std::function<void(bool)> done)>;
    using TryGetRewardWithAds = std::function<void(std::function<void(bool)> done)>;
    using TryStartIngame = std::function<void(std::function<void(bool)> done)>;
    using GetPriceOfEventGameStart = std::function<int()>;

    EventViewContext(TryGetCurrentCurrencyAmount onTryGetCurrentCurrencyAmount, TryGetReward onTryGetReward,
                     TryGetRewardWithAds onTryGetRewardWithAds, TryStartIngame onTryStartIngame,
                     GetPriceOfEventGameStart onGetPriceOfEventGameStart)
        : OnTryGetCurrentCurrencyAmount(std::move(onTryGetCurrentCurrencyAmount)),
          OnTryGetReward(std::move(onTryGetReward)),
          OnTryGetRewardWithAds(std::move(onTryGetRewardWithAds)),
          OnTryStartIngame(std::move(onTryStartIngame)),
          OnGetPriceOfEventGameStart(std::move(onGetPriceOfEventGameStart)) {}
    virtual ~EventViewContext() = default;

    const TryGetCurrentCurrencyAmount OnTryGetCurrentCurrencyAmount;
    const TryGetReward OnTryGetReward;
    const TryGetRewardWithAds OnTryGetRewardWithAds;
    const TryStartIngame OnTryStartIngame;
    const GetPriceOfEventGameStart OnGetPriceOfEventGameStart;
};

class IEventView {
public:
    virtual ~IEventView() = default;
    // Builds the quest rows once; a view without quests, ad bonus or context stays uninitialised
    // and answers every Show with its hide callback.
    virtual void Init(const std::vector<IQuestInst*>& quests, IAdsWatchinginfo* adsWatchingInfo,
                      IEventPeriodInst* periodInst, std::shared_ptr<EventViewContext> context) = 0;
    // onHideCallback runs once the popup has closed; onCloseCallback (may be empty) is told how
    // the player left it (false: closed, true: the event match starts).
    virtual void Show(std::function<void()> onHideCallback, std::function<void(bool)> onCloseCallback) = 0;
    virtual void Hide(bool immediate) = 0;
    virtual void Refresh() = 0;
};

// Makes the popup from its template path: a live component that also is an IEventView, kept across
// scene loads; null when the template is missing.
using ViewFactory = std::function<engine::Component*(const std::string& prefabPath)>;

}  // namespace Ashgrove::SeasonEvent::Core

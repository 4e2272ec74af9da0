#pragma once
// The Christmas season event: the shared event logic (Core::EventManager) in the Christmas
// configuration. Unlike Snack it offers no start date, and its popup takes no close callback.
//
//   auto& christmas = ChristmasEvent::ChristmasEventManager::Instance();   // made on first access
//   if (christmas.IsLive()) christmas.ShowPopup(nullptr, nullptr);
#include <memory>

#include "season_event/Event/EventManager.h"

namespace Ashgrove::SeasonEvent::ChristmasEvent {

using EQuestState = Core::EQuestState;
using IQuestInst = Core::IQuestInst;
using QuestInst = Core::QuestInst;
using IEventPeriodInst = Core::IEventPeriodInst;
using EventPeriodInst = Core::EventPeriodInst;
using IAdsWatchinginfo = Core::IAdsWatchinginfo;
using AdsWatchingInfo = Core::AdsWatchingInfo;
using AdsWatchReward = Core::AdsWatchReward;

namespace UI {
// The operations the Christmas popup calls.
class ChristmasEventViewContext : public Core::EventViewContext {
public:
    using TryGetCurrentCurrencyAmountDelegate = TryGetCurrentCurrencyAmount;
    using TryGetRewardDelegate = TryGetReward;
    using TryGetRewardWithAdsDelegate = TryGetRewardWithAds;
    using TryStartIngameDelegate = TryStartIngame;
    using GetPriceOfEventGameStartDelgate = GetPriceOfEventGameStart;
    using Core::EventViewContext::EventViewContext;
};
}  // namespace UI

class ChristmasEventManager final : public Core::EventManager {
public:
    static constexpr const char* VIEW_PREFAB_PATH = "SeasonEvent/UI/ChristmasEventView";
    static constexpr const char* KEY_LAST_POPUP_DATE = "k_l_p_d";

    // The event; the first access creates it and reads everything (static data must be loaded).
    static ChristmasEventManager& Instance();

    // Nothing offers a bonus type through this; it answers none.
    const Core::AdsWatchReward* OnGetTypeForRewardWithAds() const { return nullptr; }

    // Builds the Christmas popup from VIEW_PREFAB_PATH; registered by the popup view.
    static inline Core::ViewFactory ViewFactory;

    // Forgets the event (tests): the next Instance() reads everything again.
    static void ResetForTests();

    static const Core::EventConfig& Configuration();

private:
    ChristmasEventManager();
    const Core::ViewFactory& GetViewFactory() const override { return ViewFactory; }
    std::shared_ptr<Core::EventViewContext> NewContext(Core::EventViewContext::TryGetCurrentCurrencyAmount amount,
                                                       Core::EventViewContext::TryGetReward reward,
                                                       Core::EventViewContext::TryGetRewardWithAds rewardWithAds,
                                                       Core::EventViewContext::TryStartIngame startIngame,
                                                       Core::EventViewContext::GetPriceOfEventGameStart price) override;

    static inline std::unique_ptr<ChristmasEventManager> _instance;
};

}  // namespace Ashgrove::SeasonEvent::ChristmasEvent

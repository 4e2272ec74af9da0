#pragma once
// The Snack season event: the shared event logic (Core::EventManager) in the Snack configuration.
//
//   auto& snack = SnackEvent::SnackEventManager::Instance();   // made and read on first access
//   if (snack.IsLive()) snack.ShowPopup(nullptr, [](bool started) { ... });
//   snack.UpdateEvent();                                       // after the collectibles are credited
#include <memory>

#include "season_event/Event/EventManager.h"

namespace Ashgrove::SeasonEvent::SnackEvent {

using EQuestState = Core::EQuestState;
using IQuestInst = Core::IQuestInst;
using QuestInst = Core::QuestInst;
using IEventPeriodInst = Core::IEventPeriodInst;
using EventPeriodInst = Core::EventPeriodInst;
using IAdsWatchinginfo = Core::IAdsWatchinginfo;
using AdsWatchingInfo = Core::AdsWatchingInfo;
using AdsWatchReward = Core::AdsWatchReward;

namespace UI {
// The operations the Snack popup calls.
class SnackEventViewContext : public Core::EventViewContext {
public:
    using TryGetCurrneCurrencyAmountDelegate = TryGetCurrentCurrencyAmount;
    using TryGetRewardDelegate = TryGetReward;
    using TryGetRewardWithAdsDelegate = TryGetRewardWithAds;
    using TryStartIngameDelegate = TryStartIngame;
    using GetPriceOfEventGameStartDelegate = GetPriceOfEventGameStart;
    using Core::EventViewContext::EventViewContext;
};
}  // namespace UI

class SnackEventManager final : public Core::EventManager {
public:
    static constexpr const char* VIEW_PREFAB_PATH = "SeasonEvent/UI/SnackEventView";
    static constexpr const char* KEY_LAST_POPUP_DATE = "snack_popup_date";

    // The event; the first access creates it and reads everything (static data must be loaded).
    static SnackEventManager& Instance();

    // The first day of the event; the minimum date without a period.
    engine::DateTime EventStartDate() const { return StartDate(); }

    // Builds the Snack popup from VIEW_PREFAB_PATH; registered by the popup view.
    static inline Core::ViewFactory ViewFactory;

    // Forgets the event (tests): the next Instance() reads everything again.
    static void ResetForTests();

    static const Core::EventConfig& Configuration();

private:
    SnackEventManager();
    const Core::ViewFactory& GetViewFactory() const override { return ViewFactory; }
    std::shared_ptr<Core::EventViewContext> NewContext(Core::EventViewContext::TryGetCurrentCurrencyAmount amount,
                                                       Core::EventViewContext::TryGetReward reward,
                                                       Core::EventViewContext::TryGetRewardWithAds rewardWithAds,
                                                       Core::EventViewContext::TryStartIngame startIngame,
                                                       Core::EventViewContext::GetPriceOfEventGameStart price) override;

    static inline std::unique_ptr<SnackEventManager> _instance;
};

}  // namespace Ashgrove::SeasonEvent::SnackEvent

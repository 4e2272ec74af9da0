#pragma once
// The logic shared by both season events: the period, up to five collect-currency quests whose
// rewards are skins, the entry price of an event match, the rewarded-ad bonus and the daily popup.
// SnackEvent::SnackEventManager and ChristmasEvent::ChristmasEventManager are this component in
// their own configuration (EventConfig). Everything is read when the event object is made; a new
// calendar day is seen after the next launch. Main thread only.
#include <climits>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "season_event/Event/AdsWatchingInfo.h"
#include "season_event/Event/EventConfig.h"
#include "season_event/Event/EventPeriodInst.h"
#include "season_event/Event/EventView.h"
#include "season_event/Event/QuestInst.h"
#include "screens/IEventManager.h"
#include "toolkit/Util/LogClassPrinter.h"

namespace Ashgrove::SeasonEvent::Core {

class EventManager : public IEventManager {
public:
    using DoneCallback = std::function<void(bool)>;

    static constexpr const char* VIEW_SKIN_REWARD_PATH = "Skin/UI/SkinRewardView";
    static constexpr const char* FORMAT_KEY_QUEST_CURRENCY_ID = "quest{0}_currency_id";
    static constexpr const char* FORMAT_KEY_QUEST_TARGET_VALUE = "quest{0}_target_value";
    static constexpr const char* FORMAT_KEY_QUEST_REWARD_ID = "quest{0}_reward_id";
    static constexpr const char* FORMAT_KEY_QUEST_REWARD_THUMB = "quest{0}_reward_thumb";
    static constexpr int QUEST_BEGIN_INDEX = 1;
    static constexpr int QUEST_END_INDEX = 5;

    ~EventManager() override;
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    // IEventManager.
    ESeasonEventType SeasonEventTypeEnum() const override { return _config.eventType; }
    ECurrencyType CurrencyTypeEnum() const override { return ECurrencyType::Apple; }
    bool IsLive() const override;
    bool IsInEarningReward() const override;
    int CompletedQuestCount() const override;
    void ShowPopup(Callback onHideCallback, CloseCallback onCloseCallback) override;
    void ShowTodayPopup() override;

    // The lobby shows the event's button while this holds.
    bool IsLiveOrInEarningReward() const { return IsLive() || IsInEarningReward(); }
    // The first moment of the last live day; the minimum date without a period.
    engine::DateTime EventEndDate() const;
    // Midnight after the end date, where the time left to the event runs out.
    engine::DateTime EventLiveUntil() const;

    // The entry price of one event match and its currency (Unknown and INT_MAX out of period).
    ECurrencyType PriceCurrencyTypeEnum() const { return _priceCurrencyTypeEnum; }
    int PriceOfEventGameStart() const { return _priceOfEventGameStart; }
    // The popup is open.
    bool IsShown() const { return _isShown; }

    // The quest at that list index; null for an index outside the list or without quests.
    IQuestInst* GetQuestWithIndex(int index) const;
    // Hides the popup when it is shown.
    void Hide(bool immediate = false);
    // Brings every live quest up to the store's balance of its currency (also downwards).
    void UpdateEvent();

    // The popup's operations.
    // Claims a completed quest's skin: owned, equipped, worn by the player's snake, shown in the
    // new-skin popup; the quest becomes Rewarded.
    void OnTryGetReward(IQuestInst* quest, DoneCallback done);
    // Shows the bonus video for the current offer and credits it when the reward was earned.
    void OnTryGetRewardWithAds(DoneCallback done);
    // Pays the entry price and loads the event match, or, when the balance is short, closes the
    // popup and opens the event shop at its currency.
    void OnTryStartIngame(DoneCallback done);

    // What the popup is built from.
    const std::vector<IQuestInst*>& Quests() const { return _quests; }
    const IEventPeriodInst* PeriodInst() const { return _periodInst.get(); }
    AdsWatchingInfo* GetAdsWatchingInfo() const { return _adsWatchingInfo.get(); }
    bool IsDailyPopupOn() const { return _showDailyPopup; }
    const EventConfig& Config() const { return _config; }

protected:
    explicit EventManager(const EventConfig& config);
    // Reads the period, then (when live or in the reward-claim period) the quests, the entry price,
    // the ad bonus and the daily-popup switch.
    void Init();
    engine::DateTime StartDate() const;

    virtual const ViewFactory& GetViewFactory() const = 0;
    virtual std::shared_ptr<EventViewContext> NewContext(EventViewContext::TryGetCurrentCurrencyAmount amount,
                                                         EventViewContext::TryGetReward reward,
                                                         EventViewContext::TryGetRewardWithAds rewardWithAds,
                                                         EventViewContext::TryStartIngame startIngame,
                                                         EventViewContext::GetPriceOfEventGameStart price) = 0;

private:
    IEventView* View() const;
    IEventView* CreateView();
    QuestInst* FindQuest(ECurrencyType type) const;
    QuestInst* OwnQuest(const IQuestInst* quest) const;
    bool ReadQuestNumber(const std::string& key, int& value);

    const EventConfig& _config;
    Korvane::Util::LogClassPrinter _logPrinter;
    bool _hasQuests = false;                                  // the quest set exists (in period)
    std::vector<std::unique_ptr<QuestInst>> _questStore;
    std::vector<std::pair<ECurrencyType, QuestInst*>> _questSet;  // one quest per currency, in order
    std::vector<IQuestInst*> _quests;
    std::unique_ptr<EventPeriodInst> _periodInst;
    std::unique_ptr<AdsWatchingInfo> _adsWatchingInfo;
    engine::Ref<engine::Component> _view;
    bool _showDailyPopup = false;
    ECurrencyType _priceCurrencyTypeEnum = ECurrencyType::Unknown;
    int _priceOfEventGameStart = INT_MAX;
    bool _isShown = false;
    // Callbacks that arrive after this object is gone (tests reset it) change nothing.
    std::shared_ptr<bool> _life = std::make_shared<bool>(true);
};

}  // namespace Ashgrove::SeasonEvent::Core

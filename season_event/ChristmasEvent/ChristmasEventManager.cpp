/*
 * Sets up the Christmas season event on top of the shared Core::EventManager: a constant table
 * supplies the event's settings, the constructor passes it to the base, and NewContext supplies
 * the event's own view context type.
 */
#include "season_event/ChristmasEvent/ChristmasEventManager.h"

#include "appcore/Statics/DataBase.h"

namespace Ashgrove::SeasonEvent::ChristmasEvent {

namespace {
// The table stores this function's address, so rows are looked up when it is called and not while
// the table is built.
std::shared_ptr<Korvane::Statics::KeyValueData> SheetRow(std::string_view key) {
    return Korvane::Statics::DataBase::Get<Korvane::Statics::ChristmasEventData>(key);
}

// Filled by position, so the entries must keep the member order of Core::EventConfig.
const Core::EventConfig kConfig{
    ESeasonEventType::Christmas,
    EGameMode::Christmas,
    &SheetRow,
    ChristmasEventManager::VIEW_PREFAB_PATH,
    ChristmasEventManager::KEY_LAST_POPUP_DATE,
    "ca",
    "qs",
    "ChristmasEventManager",
    "[Korvane.ChristmasEvent.QuestInst]",
    "완료 되지 않았는데 보상 요청함. questType: {0}",
    "asc_awi_ld",
    "asc_awi_cr",
    Korvane::Tidewell::Ads::ERewardedPlacement::ChristmasEvent,
    "ChristmasEvent.AdsWatchingInfo",
    "[Korvane.ChristmasEvent.AdsWatchReward]",
    "type: Unknown",
    "아직 쿨타임 남아있는데 호출됨. endDate: {0},  now: {1}",
    false,
    false,
};
}  // namespace

const Core::EventConfig& ChristmasEventManager::Configuration() { return kConfig; }

ChristmasEventManager::ChristmasEventManager() : Core::EventManager(kConfig) {}

ChristmasEventManager& ChristmasEventManager::Instance() {
    if (!_instance) {
        // Assigned before Init, so a call to Instance() from within Init gets this object.
        _instance.reset(new ChristmasEventManager());
        _instance->Init();
    }
    return *_instance;
}

void ChristmasEventManager::ResetForTests() { _instance.reset(); }

std::shared_ptr<Core::EventViewContext> ChristmasEventManager::NewContext(
    Core::EventViewContext::TryGetCurrentCurrencyAmount amount, Core::EventViewContext::TryGetReward reward,
    Core::EventViewContext::TryGetRewardWithAds rewardWithAds, Core::EventViewContext::TryStartIngame startIngame,
    Core::EventViewContext::GetPriceOfEventGameStart price) {
    // The callbacks arrive by value and are moved on, leaving the parameters unusable afterwards.
    return std::make_shared<UI::ChristmasEventViewContext>(std::move(amount), std::move(reward), std::move(rewardWithAds),
                                                       std::move(startIngame), std::move(price));
}

}  // namespace Ashgrove::SeasonEvent::ChristmasEvent

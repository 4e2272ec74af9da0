/*
 * Supplies what sets the Snack event apart from the shared event logic: its configuration, its
 * popup context type and its single instance. The base class gets the configuration at
 * construction, and Instance() then runs Init() on the finished object.
 */
#include "season_event/SnackEvent/SnackEventManager.h"

#include "appcore/Statics/DataBase.h"

namespace Ashgrove::SeasonEvent::SnackEvent {

namespace {
// Passed on as a function pointer, so the table is read when the lookup is called, not when
// kConfig is set up.
std::shared_ptr<Korvane::Statics::KeyValueData> SheetRow(std::string_view key) {
    return Korvane::Statics::DataBase::Get<Korvane::Statics::SnackEventData>(key);
}

// The values are matched by position, and many neighbours are strings: two swapped entries would
// still compile.
const Core::EventConfig kConfig{
    ESeasonEventType::Snack,
    EGameMode::Snack,
    &SheetRow,
    SnackEventManager::VIEW_PREFAB_PATH,
    SnackEventManager::KEY_LAST_POPUP_DATE,
    "snack_ca",
    "snack_qs",
    "SnackEventManager",
    "[Korvane.SnackEvent.QuestInst]",
    "완료 되지 않은데 보상 요청함. questType: {0}",
    "snack_asc_awi_ld",
    "snack_aac_awi_cr",
    Korvane::Tidewell::Ads::ERewardedPlacement::SnackEvent,
    "SnackEvent.AdsWatchingInfo_Snack",
    "[Korvane.SnackEvent.AdsWatchReward_Snack]",
    "type : Unknown",
    "아직 쿨타임 남아있는데 호출됨. endDate: {0}, now: {1}",
    true,
    true,
};
}  // namespace

const Core::EventConfig& SnackEventManager::Configuration() { return kConfig; }

SnackEventManager::SnackEventManager() : Core::EventManager(kConfig) {}

SnackEventManager& SnackEventManager::Instance() {
    if (!_instance) {
        // Stored before Init() runs, so an Instance() call made during Init() gets this object and
        // doesn't create a second one.
        _instance.reset(new SnackEventManager());
        _instance->Init();
    }
    return *_instance;
}

// References obtained from Instance() earlier dangle after this.
void SnackEventManager::ResetForTests() { _instance.reset(); }

std::shared_ptr<Core::EventViewContext> SnackEventManager::NewContext(
    Core::EventViewContext::TryGetCurrentCurrencyAmount amount, Core::EventViewContext::TryGetReward reward,
    Core::EventViewContext::TryGetRewardWithAds rewardWithAds, Core::EventViewContext::TryStartIngame startIngame,
    Core::EventViewContext::GetPriceOfEventGameStart price) {
    return std::make_shared<UI::SnackEventViewContext>(std::move(amount), std::move(reward), std::move(rewardWithAds),
                                                       std::move(startIngame), std::move(price));
}

}  // namespace Ashgrove::SeasonEvent::SnackEvent

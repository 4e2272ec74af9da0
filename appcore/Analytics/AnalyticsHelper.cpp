/*
 * Turns saved progress and live match values into analytics events. Most custom events are one
 * chained expression on a Params object, which gathers texts and whole numbers in two lists and
 * passes both to the sender at the end; stage and design events go straight to their own senders.
 * Values of the running match and the season event come through the Sources callbacks, which may
 * be unset. Nothing here changes a counter, so callers must bring UserData up to date before they
 * send.
 */
#include "appcore/Analytics/AnalyticsHelper.h"

#include <cmath>
#include <limits>

#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/Core/User.h"
#include "appcore/UserData.h"
#include "engine/resources/Reflect.h"

namespace Korvane::Tidewell::Analytics {

using Ashgrove::UserData;
using Korvane::Core::AnalyticsV2::AnalyticsSender;
using Korvane::Core::AnalyticsV2::CustomEventLongParams;
using Korvane::Core::AnalyticsV2::CustomEventStringParams;

namespace {
// Runs during static initialisation; the second registration happens only if the first returns
// true. The strings end up in the reported data, so changing one splits an event's history under
// two names.
const bool kEnumNames =
    engine::RegisterEnumNames<SubCategory>({{"PC", SubCategory::PC}, {"ISVC", SubCategory::ISVC}, {"RVVC", SubCategory::RVVC}}) &&
    engine::RegisterEnumNames<EndReasonType>({{"Clear", EndReasonType::Clear},
                                              {"KilledByBoss", EndReasonType::KilledByBoss},
                                              {"KilledByEnemy", EndReasonType::KilledByEnemy}});
}  // namespace

std::string ToString(SubCategory v) { return engine::EnumToString(v); }
std::string ToString(EndReasonType v) { return engine::EnumToString(v); }

int64_t AnalyticsHelper::WholeSeconds(float seconds) {
    // NaN and the infinities count as 0 seconds, because converting them to an integer is
    // undefined.
    if (!std::isfinite(seconds)) return 0;
    // A double holds every float exactly, so widening adds no error: 59.9 gives 59 and -1.5 gives
    // -1.
    const double t = std::trunc(static_cast<double>(seconds));
    // int64_t ends near 9.223e18 and casting a double beyond that is undefined, so the cut sits
    // slightly inside the limit and larger values saturate.
    if (t >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (t <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(t);
}

namespace {

// Builds the two lists of a custom event in the order the parameters are added.
struct Params {
    CustomEventStringParams texts;
    CustomEventLongParams longs;

    // Returning the object itself lets calls chain. On an unnamed Params the reference stays valid
    // until the end of the full expression, which is why the chain has to finish with Send in the
    // same statement.
    Params& Text(const char* name, std::string value) {
        texts.emplace_back(name, std::move(value));
        return *this;
    }
    Params& Long(const char* name, int64_t value) {
        longs.emplace_back(name, value);
        return *this;
    }
    // There are only text and number lists, so a yes or no travels as the number 1 or 0.
    Params& Flag(const char* name, bool value) { return Long(name, value ? 1 : 0); }
    Params& Seconds(const char* name, float value) { return Long(name, AnalyticsHelper::WholeSeconds(value)); }

    // The sender gets pointers to lists owned by this object, so they are good only while it
    // lives. An event without texts passes an empty list here, not a null pointer.
    void Send(const char* eventName) const { AnalyticsSender::CustomEvent().Send(eventName, &texts, &longs, nullptr); }
};

// Calling an empty std::function throws, so the source is tested before each use.
int32_t PlayerLevel() { return AnalyticsHelper::Sources.PlayerLevel ? AnalyticsHelper::Sources.PlayerLevel() : 0; }
int32_t PlayerEarnedCoin() {
    return AnalyticsHelper::Sources.PlayerEarnedCoin ? AnalyticsHelper::Sources.PlayerEarnedCoin() : 0;
}
// No value covers both an unset source and no live event, while 0 means a live event with no quest
// completed yet. SendCustomEventTryEnd relies on that difference to leave the parameter out.
std::optional<int32_t> LiveEventCompletedQuests() {
    return AnalyticsHelper::Sources.LiveEventCompletedQuestCount
               ? AnalyticsHelper::Sources.LiveEventCompletedQuestCount()
               : std::nullopt;
}

// The four "...Enter" events differ only in their name and visit counter.
void SendEnter(const char* eventName, int32_t visitCount) {
    Params()
        .Long("StageLevel", UserData::Stage)
        .Seconds("TotalPlaytime", UserData::TotalPlaytime)
        .Long("CurrentStageAttemptCount", UserData::CurrentStageAttemptCount)
        .Long("VisitCount", visitCount)
        .Send(eventName);
}

}  // namespace

void AnalyticsHelper::SendStageEventStart() { AnalyticsSender::StageEvent().StartStage(UserData::Stage); }

void AnalyticsHelper::SendStageEventClear() { AnalyticsSender::StageEvent().CompleteStage(UserData::Stage, 0); }

// The enum overload in the header also ends here, after turning the mode into its registered name
// or its decimal value.
void AnalyticsHelper::SendDesignEvent(const std::string& mainCategory, SubCategory subCategory) {
    AnalyticsSender::DesignEvent().SendEvent(mainCategory, ToString(subCategory));
}

// ItemUpgradeCount is reported under the key "MagnetUpgrade" here, in "Try_End_STATUS" and in
// "Stage_Clear_STATUS", so a search has to cover both names.
void AnalyticsHelper::SendCustomEventStart() {
    Params()
        .Long("StageLevel", UserData::Stage)
        .Long("LevelUpgrade", UserData::LevelUpgradeCount)
        .Long("SpeedUpgrade", UserData::SpeedUpgradeCount)
        .Long("MagnetUpgrade", UserData::ItemUpgradeCount)
        .Long("ReserveCoins", Korvane::Core::User::Coin())
        .Send("Stage_Start");
}

// The visit counters are only read in these four events; a screen that wants the current visit
// included must raise its counter first.
void AnalyticsHelper::SendCustomEventShopEnter() { SendEnter("ShopEnter", UserData::Shop_Visit_Count); }
void AnalyticsHelper::SendCustomEventSkinShopEnter() { SendEnter("SkinShopEnter", UserData::SkinShop_Visit_Count); }
void AnalyticsHelper::SendCustomEventWorldRankingEnter() {
    SendEnter("RankingEnter", UserData::WorldRanking_Visit_Count);
}
void AnalyticsHelper::SendCustomEventSnackEventEnter() { SendEnter("SnackEventEnter", UserData::Snack_Visit_Count); }

// Joins the item name with both stage and season event progress. All five play times go through
// WholeSeconds and lose their fractions.
void AnalyticsHelper::SendCustomEventSkinStatus(const std::string& itemName) {
    Params()
        .Text("SkinGainedID", itemName)
        .Long("StageLevel", UserData::Stage)
        .Long("CurrentStageAttemptCount", UserData::CurrentStageAttemptCount)
        .Long("TotalStageAttemptCount", UserData::TotalStageAttemptCount)
        .Seconds("TryPlaytime", UserData::TryPlayTime)
        .Seconds("StagePlaytime", UserData::StagePlaytime)
        .Seconds("TotalPlaytime", UserData::TotalPlaytime)
        .Long("TotalEventAttemptCount", UserData::TotalEventAttemptCount)
        .Seconds("EventTryPlayTime", UserData::EventTryPlaytime)
        .Seconds("TotalEventPlaytime", UserData::TotalEventPlaytime)
        .Long("EventTryEndLevel", UserData::EventTryEndLevel)
        .Send("SkinSTATUS");
}

void AnalyticsHelper::SendCustomEventCloseEventOnboardingPopup(bool start) {
    Params().Flag("clickSTATUS", start).Send("Event_1st_popupSTATUS");
}

// Sends the same Snack_Visit_Count as "SnackEventEnter", so an exit can be matched to its entry as
// long as the counter has not moved in between.
void AnalyticsHelper::SendCustomEventSnackEventExit(bool start) {
    Params()
        .Long("StageLevel", UserData::Stage)
        .Long("VisitCount", UserData::Snack_Visit_Count)
        .Long("CurrentStageAttemptCount", UserData::CurrentStageAttemptCount)
        .Long("TotalStageAttemptCount", UserData::TotalStageAttemptCount)
        .Long("TotalEventAttempCount", UserData::TotalEventAttemptCount)  // the key is spelled so in the reports
        .Flag("clickSTATUS", start)
        .Send("SnackEventExit");
}

// The key "popupCount" carries the total of event attempts; no separate popup counter is read.
void AnalyticsHelper::SendCustomEventInvoluntaryEventPopupClose(bool start) {
    Params().Long("popupCount", UserData::TotalEventAttemptCount).Flag("clickSTATUS", start).Send("Event_popup_STATUS");
}

void AnalyticsHelper::SendCustomEventTryEnd(const std::string& mode, EndReasonType endReasonType) {
    // A named object instead of a single chain, because "ClearMission" and "ClearCheck" are added
    // by conditions further down.
    Params p;
    p.Text("EventID", mode)
        .Long("StageLevel", UserData::Stage)
        .Long("CurrentStageAttemptCount", UserData::CurrentStageAttemptCount)
        .Long("TotalStageAttemptCount", UserData::TotalStageAttemptCount)
        .Seconds("TryPlaytime", UserData::TryPlayTime)
        .Seconds("StagePlaytime", UserData::StagePlaytime)
        .Seconds("TotalPlaytime", UserData::TotalPlaytime)
        .Long("TryEndLevel", PlayerLevel())
        .Long("CurrentStageISWatchCount", UserData::CurrentStageISWatchCount)
        .Long("TotalIsWatchCount", UserData::TotalIsWatchCount)
        .Long("CurrentStageRVWatchCount", UserData::CurrentStageRVWatchCount)
        .Long("TotalRVWatchCount", UserData::TotalRVWatchCount)
        .Long("EventAttemptCount", UserData::EventAttemptCount)
        .Long("TotalEventAttemptCount", UserData::TotalEventAttemptCount)
        .Seconds("EventTryPlayTime", UserData::EventTryPlaytime)
        .Seconds("TotalEventPlaytime", UserData::TotalEventPlaytime)
        .Long("EventTryEndLevel", UserData::EventTryEndLevel);

    // Only while a season event is live, whatever the mode of the match.
    if (const auto quests = LiveEventCompletedQuests()) p.Long("ClearMission", *quests);

    std::string reason;
    // Each case sets "ClearCheck" and the reason text together so the two cannot disagree: Clear
    // gives 1, KilledByBoss and KilledByEnemy both give 0 and differ only in the text. A new end
    // reason needs its own case here.
    switch (endReasonType) {
        case EndReasonType::Clear:
            p.Long("ClearCheck", 1);
            reason = "StageClear-스테이지 클리어";
            break;
        case EndReasonType::KilledByBoss:
            p.Long("ClearCheck", 0);
            reason = "BossFail-보스에게 사망";
            break;
        case EndReasonType::KilledByEnemy:
            p.Long("ClearCheck", 0);
            reason = "StageFail-스테이지 중 사망";
            break;
    }
    // Texts and numbers are kept apart, so the text list is "EventID" followed by "TryEndReason",
    // however many numbers were added in between.
    p.Text("TryEndReason", reason).Send("Try_End");
}

// "TryReserveCoins" is what the player earned in this match, taken from Sources, unlike
// "ReserveCoins" in "Stage_Start", which is User::Coin(). Send it while the match source is still
// set, or the amount reads 0.
void AnalyticsHelper::SendCustomEventTryEnd2() {
    Params()
        .Long("StageLevel", UserData::Stage)
        .Long("CurrentStageAttemptCount", UserData::CurrentStageAttemptCount)
        .Long("TotalStageAttemptCount", UserData::TotalStageAttemptCount)
        .Long("LevelUpgrade", UserData::LevelUpgradeCount)
        .Long("SpeedUpgrade", UserData::SpeedUpgradeCount)
        .Long("MagnetUpgrade", UserData::ItemUpgradeCount)
        .Long("TryReserveCoins", PlayerEarnedCoin())
        .Long("StageReviveAttempts", UserData::StageReviveAttempts)
        .Long("TotalReviveAttempts", UserData::TotalReviveAttempts)
        .Flag("TryReviveAttempt", UserData::IsCurStageTryReviveAttempt)
        .Send("Try_End_STATUS");
}

// Must run while UserData::Stage still names the cleared stage and the per-stage counters and play
// time still hold its values, since they are read directly.
void AnalyticsHelper::SendCustomEventStageClear() {
    Params()
        .Long("StageLevel", UserData::Stage)
        .Long("CurrentStageAttemptCount", UserData::CurrentStageAttemptCount)
        .Long("TotalStageAttemptCount", UserData::TotalStageAttemptCount)
        .Seconds("StagePlaytime", UserData::StagePlaytime)
        .Seconds("TotalPlaytime", UserData::TotalPlaytime)
        .Long("CurrentStageISWatchCount", UserData::CurrentStageISWatchCount)
        .Long("TotalIsWatchCount", UserData::TotalIsWatchCount)
        .Long("CurrentStageRVWatchCount", UserData::CurrentStageRVWatchCount)
        .Long("TotalRVWatchCount", UserData::TotalRVWatchCount)
        .Send("Stage_Clear");
}

// "ClearLevel" comes from the live match and is 0 without it. "ClearReserveCoins" is the balance
// at the moment of the call, so a reward granted earlier is already included.
void AnalyticsHelper::SendCustomEventStageClear2() {
    Params()
        .Long("StageLevel", UserData::Stage)
        .Long("ClearLevel", PlayerLevel())
        .Long("ClearReserveCoins", Korvane::Core::User::Coin())
        .Long("LevelUpgrade", UserData::LevelUpgradeCount)
        .Long("SpeedUpgrade", UserData::SpeedUpgradeCount)
        .Long("MagnetUpgrade", UserData::ItemUpgradeCount)
        .Long("StageReviveAttempts", UserData::StageReviveAttempts)
        .Long("TotalReviveAttempts", UserData::TotalReviveAttempts)
        .Flag("TryReviveAttempt", UserData::IsCurStageTryReviveAttempt)
        .Send("Stage_Clear_STATUS");
}

}  // namespace Korvane::Tidewell::Analytics

// The season-event registry: which event is live by the launch day, and the period dates.
#include <gtest/gtest.h>

#include "season_event/Event/EventPeriodInst.h"
#include "tests/season_event/SeasonEventFixture.h"

namespace season_event_test {
namespace {

using Ashgrove::SeasonEvent::ESeasonEventType;
using Ashgrove::SeasonEvent::IEventManager;
using Ashgrove::SeasonEvent::Core::EventPeriodInst;

class RegistryTest : public SeasonEventTest {};

// Shipped periods: Christmas 2026.12.15 - 2027.01.05 (rewards to 01.08), Snack 2026.12.20 -
// 2027.01.20 (rewards to 01.23).
TEST_F(RegistryTest, LiveWindowByLaunchDay) {
    // Each row gives the expected answers for one launch moment. Both windows open on the start
    // day, but the live one closes after the end day and the reward one after its own later day.
    // On 6 January Christmas is therefore no longer live while its rewards can still be earned.
    struct Case {
        DateTime day;
        bool christmasLive, christmasReward, snackLive, snackReward;
        ESeasonEventType latest;
    } cases[] = {
        {DateTime(2026, 12, 14, 23, 59, 59), false, false, false, false, ESeasonEventType::Unknown},
        {DateTime(2026, 12, 15, 0, 0, 0), true, true, false, false, ESeasonEventType::Christmas},
        {DateTime(2026, 12, 19, 12, 0, 0), true, true, false, false, ESeasonEventType::Christmas},
        {DateTime(2026, 12, 20, 8, 0, 0), true, true, true, true, ESeasonEventType::Snack},
        {DateTime(2027, 1, 5, 23, 59, 0), true, true, true, true, ESeasonEventType::Snack},  // end day counts
        {DateTime(2027, 1, 6, 0, 0, 0), false, true, true, true, ESeasonEventType::Snack},
        {DateTime(2027, 1, 9, 0, 0, 0), false, false, true, true, ESeasonEventType::Snack},
        {DateTime(2027, 1, 21, 10, 0, 0), false, false, false, true, ESeasonEventType::Unknown},
        {DateTime(2027, 1, 24, 10, 0, 0), false, false, false, false, ESeasonEventType::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.ToString());
        // The day is fixed when the managers are first asked after a restart, so the clock must be
        // set between the restart and the first question.
        Restart();
        At(c.day);
        auto& registry = SeasonEventManager::Instance();
        // Exactly two events are registered, Christmas before Snack, and the entries are the
        // managers' own instances.
        ASSERT_EQ(registry.EventManagers().size(), 2u);
        EXPECT_EQ(registry.EventManagers()[0], &ChristmasEventManager::Instance());
        EXPECT_EQ(registry.EventManagers()[1], &SnackEventManager::Instance());
        EXPECT_EQ(ChristmasEventManager::Instance().IsLive(), c.christmasLive);
        EXPECT_EQ(ChristmasEventManager::Instance().IsInEarningReward(), c.christmasReward);
        EXPECT_EQ(SnackEventManager::Instance().IsLive(), c.snackLive);
        EXPECT_EQ(SnackEventManager::Instance().IsInEarningReward(), c.snackReward);
        EXPECT_EQ(registry.IsAnyEventOnLive(), c.christmasLive || c.snackLive);
        EXPECT_EQ(registry.IsAnyEventInEarningReward(), c.christmasReward || c.snackReward);
        // While both events are live, from 20 December to 5 January, the answer is Snack, the one
        // that started later. With no live event it is null, which the next line turns into
        // Unknown for the comparison.
        IEventManager* latest = registry.GetLatestLiveManagerInstance();
        EXPECT_EQ(latest ? latest->SeasonEventTypeEnum() : ESeasonEventType::Unknown, c.latest);
    }
}

// Event state does not change under a running app: a player who launched on the last live day
// keeps the event until the next launch.
TEST_F(RegistryTest, AnswersStayThoseOfTheLaunchDay) {
    At(DateTime(2027, 1, 5, 23, 59, 0));
    auto& registry = SeasonEventManager::Instance();
    ASSERT_TRUE(ChristmasEventManager::Instance().IsLive());
    At(DateTime(2027, 1, 9, 0, 1, 0));  // past Christmas' rewards: only a new launch sees that
    EXPECT_TRUE(ChristmasEventManager::Instance().IsLive());
    EXPECT_EQ(registry.GetLatestLiveManagerInstance(), &SnackEventManager::Instance());
    // The new launch reads 9 January, one day after Christmas' rewards end on 01.08.
    Restart();
    EXPECT_FALSE(ChristmasEventManager::Instance().IsInEarningReward());
}

// Accepted text has a four-digit year and dots, with one or two digits for month and day.
// Surrounding spaces, dashes, a two-digit year, month 13 and empty text are refused.
TEST_F(RegistryTest, SheetDatesTakeOneOrTwoDigitsAndNothingElse) {
    struct Case {
        const char* text;
        bool parses;
        DateTime date;
    } cases[] = {
        {"2023.12.1", true, DateTime(2023, 12, 1)},    {"2023.12.31", true, DateTime(2023, 12, 31)},
        {"2024.1.7", true, DateTime(2024, 1, 7)},      {"2024.01.07", true, DateTime(2024, 1, 7)},
        {"2023-12-01", false, {}},                     {" 2023.12.01", false, {}},
        {"2023.12.01 ", false, {}},                    {"23.12.01", false, {}},
        {"2023.13.01", false, {}},                     {"", false, {}},
    };
    for (const Case& c : cases) {
        DateTime out;
        EXPECT_EQ(EventPeriodInst::TryParseDate(c.text, out), c.parses) << '"' << c.text << '"';
        // The output is compared only after success, so these cases promise nothing about its
        // value when parsing fails.
        if (c.parses) {
            EXPECT_EQ(out, c.date) << c.text;
        }
    }
}

TEST_F(RegistryTest, AnUnreadableDateLeavesTheEventOutOfPeriod) {
    // Dashes in place of dots make the end date unreadable, while the start date stays good.
    LoadStatics([](auto& snack, auto&, auto&, auto&) { SetKey(snack, "event_end_date", "2027-01-20"); });
    // This day would be inside the Snack period if the end date could be read, so the false
    // answers below come from the bad date alone.
    At(DateTime(2026, 12, 22, 12, 0, 0));
    auto& snack = SnackEventManager::Instance();
    EXPECT_FALSE(snack.IsLive());
    EXPECT_FALSE(snack.IsInEarningReward());
    EXPECT_EQ(snack.EventStartDate(), DateTime(2026, 12, 20));  // parsed before the bad one
    // The date that failed stays at the minimum value, before any launch day.
    EXPECT_EQ(snack.EventEndDate(), DateTime::MinValue());
    EXPECT_TRUE(Logged("[Korvane.SnackEventManager.Init] STOP | 이벤트 진행 기간이 아닙니다."));
    // Out of period: no quests, no ad bonus, no entry.
    EXPECT_EQ(snack.CompletedQuestCount(), 0);
    EXPECT_EQ(snack.GetQuestWithIndex(0), nullptr);
    EXPECT_EQ(snack.GetAdsWatchingInfo(), nullptr);
    // Out of period the price is INT_MAX in an Unknown currency, so callers do not see a price of
    // zero that would look like free entry.
    EXPECT_EQ(snack.PriceOfEventGameStart(), INT_MAX);
    EXPECT_EQ(snack.PriceCurrencyTypeEnum(), ECurrencyType::Unknown);
    EXPECT_FALSE(snack.IsDailyPopupOn());
    // Gives the event a balance it could act on, so the UpdateEvent call has to get by without
    // quests.
    SetBalance(ECurrencyType::Snack_CupCake_Blue, 50);
    snack.UpdateEvent();  // nothing to update
    // One unreadable event does not hide the others: Christmas is live on this day and is still
    // found.
    EXPECT_EQ(SeasonEventManager::Instance().GetLatestLiveManagerInstance(), &ChristmasEventManager::Instance());
}

}  // namespace
}  // namespace season_event_test

// The event-currency regeneration: the first fill, the credit for time away, the ticker on the app
// object, and jumps of the clock between and during runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/Util/StringExtensions.h"
#include "tests/season_event/SeasonEventFixture.h"

namespace season_event_test {
namespace {

using Ashgrove::SeasonEvent::ICurrencyRegenInst;
using Korvane::Util::StringExtensions;

// The shipped row: Apple, one unit per 600 s up to 30.
class RegenerationTest : public SeasonEventTest {
protected:
    void SetUp() override {
        SeasonEventTest::SetUp();
        StartApp();
    }
    // Looked up on every call, since a pointer kept from before a Restart may no longer be the
    // current instance.
    static ICurrencyRegenInst* Apple() { return CurrencyRegenerator::Instance().GetRegenInst(ECurrencyType::Apple); }
    // A device that has seen the currency before: its stored time and balance.
    void Seen(const DateTime& last, int balance) {
        // Writes straight to storage, past the currency store, so the values count only after the
        // next Launch. The 100 in the key and in the "t" field is the stored code of Apple, and
        // the balance is kept as a string.
        WriteEncoded("ag_se_cr_100", StringExtensions::DateTimeToString(last));
        WriteEncoded("se_c_em", R"([{"t":"100","v":")" + std::to_string(balance) + "\"}]");
    }
    std::string StoredTime() const { return Decoded("ag_se_cr_100"); }
    // Restart comes first so that Init starts from what is stored, as a new run of the app would,
    // and not from what the previous case left in memory.
    void Launch() {
        Restart();
        CurrencyRegenerator::Instance().Init();
    }
};

// Without a stored time the balance is filled to 30 and the current time is stored. A full balance
// needs no countdown, so the seconds left are 0.
TEST_F(RegenerationTest, FirstSightFillsToTheCapWithoutTicker) {
    At(DateTime(2026, 12, 18, 2, 53, 41));
    const DateTime now = engine::Clock::Now();
    CurrencyRegenerator::Instance().Init();
    EXPECT_EQ(Balance(ECurrencyType::Apple), 30);
    EXPECT_EQ(StoredTime(), "2026/12/18 02:53:41");
    ASSERT_NE(Apple(), nullptr);
    EXPECT_EQ(Apple()->LastUpdateDate(), now);
    EXPECT_EQ(Apple()->SecondsLeftToRegen(), 0.0f);
    EXPECT_EQ(Apple()->MaxAmount(), 30);
    EXPECT_EQ(Apple()->IntervalSec(), 600);
    EXPECT_TRUE(Logged("[Korvane.CurrencyRegenInst.CurrencyRegenInst] PROC | CurrencyRegenInst First"));
    // A currency without a regeneration row has no instance, so callers must expect null.
    EXPECT_EQ(CurrencyRegenerator::Instance().GetRegenInst(ECurrencyType::Snack_Pudding), nullptr);

    // More than the cap already held (another source filled it): kept.
    Restart();
    // Removing the stored time makes the currency count as never seen, while the balance written
    // next remains. The file is named by the Base64 form of its key.
    std::filesystem::remove(In(Korvane::Core::ExtensionMethod::EncodeToBase64("ag_se_cr_100")));
    WriteEncoded("se_c_em", R"([{"t":"100","v":"45"}])");
    CurrencyRegenerator::Instance().Init();
    // The first fill raises a balance to the cap but does not lower one: 45 stays 45, not 30.
    EXPECT_EQ(Balance(ECurrencyType::Apple), 45);
}

// Credit is the number of whole intervals away, limited by the cap. For example 95 minutes are
// 5700 s, 5700 / 600 gives 9 units, and 10 becomes 19. The launch time is then stored, so the
// remaining 300 s are not carried over. The same happens when no unit was earned or the clock went
// back. A balance that is already full keeps its old stored time.
TEST_F(RegenerationTest, CreditForTimeAwayByClockJumps) {
    const DateTime last(2026, 12, 18, 10, 0, 0);
    struct Case {
        const char* what;
        double secondsAway;  // clock at launch minus the stored time
        int balance;
        int after;
        bool ticker;
        const char* stored;  // the stored time after the launch
    } cases[] = {
        {"95 minutes: 9 units, the rest dropped", 95 * 60, 10, 19, true, "2026/12/18 11:35:00"},
        {"10 hours: limited to the cap", 10 * 3600, 25, 30, false, "2026/12/18 20:00:00"},
        {"9 minutes: less than a unit", 9 * 60, 29, 29, true, "2026/12/18 10:09:00"},
        {"clock set two hours back", -2 * 3600, 10, 10, true, "2026/12/18 08:00:00"},
        {"a year away, empty", 365.0 * 86400, 0, 30, false, "2027/12/18 10:00:00"},
        {"already full: time kept", 3600, 30, 30, false, "2026/12/18 10:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stored state is written and the clock set before the launch, because the credit is
        // worked out inside Init.
        Seen(last, c.balance);
        At(last.AddSeconds(c.secondsAway));
        Launch();
        EXPECT_EQ(Balance(ECurrencyType::Apple), c.after);
        EXPECT_EQ(StoredTime(), c.stored);
        // IsTickerRunning is asked of the concrete class, hence the cast from the interface. The
        // ticker runs only in the cases that end below the cap.
        EXPECT_EQ(static_cast<const Ashgrove::SeasonEvent::CurrencyRegenInst*>(Apple())->IsTickerRunning(), c.ticker);
        // A ticker always starts a full interval from the launch.
        EXPECT_FLOAT_EQ(Apple()->SecondsLeftToRegen(), c.ticker ? 600.0f : 0.0f);
    }
}

// The interval is 16777218 s and the time away 16777217.5 s. Cut to whole seconds that is
// 16777217, one short, so no unit is due. Rounded through a float it would reach the interval and
// wrongly give one.
TEST_F(RegenerationTest, TimeAwayIsCountedInExactWholeSeconds) {
    // Past 2^24 s a 32-bit float cannot hold every second: 16777217.5 s would read as 16777218.
    LoadStatics([](auto&, auto&, auto&, auto& regen) { regen[1]["interval"] = 16777218; });
    const DateTime last(2026, 1, 1, 0, 0, 0);
    Seen(last, 0);
    At(last.AddSeconds(16777217.5));
    Launch();
    EXPECT_EQ(Balance(ECurrencyType::Apple), 0);  // a second short of one unit
}

// Follows one countdown from a full balance down to 23 and back up to 30, checking the balance,
// the seconds left and the on/off notices along the way.
TEST_F(RegenerationTest, TickerAddsOneUnitPerIntervalAndStopsAtTheCap) {
    CurrencyRegenerator::Instance().Init();  // full
    std::vector<bool> onOff;
    CurrencyRegenerator::Instance().RegistChangedRegenOnOffState(ECurrencyType::Apple,
                                                                 [&](bool on) { onOff.push_back(on); });
    auto& store = CurrencyManager::Instance();
    // 30 becomes 28. Falling below the cap is what turns the ticker on, so the listener hears
    // `true` once.
    store.TryAddCurrencyValue(ECurrencyType::Apple, -2);  // spending from full starts a fresh interval
    EXPECT_EQ(onOff, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(Apple()->SecondsLeftToRegen(), 600.0f);

    Seconds(100);
    EXPECT_NEAR(Apple()->SecondsLeftToRegen(), 500.0f, 0.02f);
    // 28 becomes 23 with 500 s still to go. Starting the interval again on each purchase would
    // keep putting off the next unit.
    store.TryAddCurrencyValue(ECurrencyType::Apple, -5);  // a running countdown keeps going
    EXPECT_NEAR(Apple()->SecondsLeftToRegen(), 500.0f, 0.02f);
    EXPECT_EQ(onOff.size(), 1u);

    // 600.1 s since the first spending: one interval is complete, 23 becomes 24 and the next
    // countdown begins.
    Seconds(500.1);
    EXPECT_EQ(Balance(ECurrencyType::Apple), 24);
    EXPECT_NEAR(Apple()->SecondsLeftToRegen(), 600.0f, 0.2f);
    // The stored time moves along with each unit, so time already paid for in this run is not
    // credited again at the next launch.
    EXPECT_EQ(StoredTime(), StringExtensions::DateTimeToString(Apple()->LastUpdateDate()));

    // Six more units take 24 to 30, with 2 s to spare for the frame steps.
    Seconds(6 * 600.0 + 2);
    EXPECT_EQ(Balance(ECurrencyType::Apple), 30);
    EXPECT_EQ(Apple()->SecondsLeftToRegen(), 0.0f);
    EXPECT_EQ(onOff, (std::vector<bool>{true, false}));
    // Two further intervals at the cap add nothing, because the ticker has stopped.
    Seconds(1200);
    EXPECT_EQ(Balance(ECurrencyType::Apple), 30);
}

TEST_F(RegenerationTest, ALongFrameAddsOneUnitAFrameUntilCaughtUp) {
    CurrencyRegenerator::Instance().Init();
    CurrencyManager::Instance().TryAddCurrencyValue(ECurrencyType::Apple, -10);
    // 1830 s are three intervals and 30 s. Starting from 20, this frame adds one unit for 21, and
    // the next two frames bring 22 and 23.
    Frame(1, 3 * 600.0 + 30);  // one frame of 30.5 minutes
    EXPECT_EQ(Balance(ECurrencyType::Apple), 21);
    Frame(2);
    EXPECT_EQ(Balance(ECurrencyType::Apple), 23);
    Frame(2);
    EXPECT_EQ(Balance(ECurrencyType::Apple), 23);
    // 600 s less the 30 s left over from the long frame.
    EXPECT_NEAR(Apple()->SecondsLeftToRegen(), 570.0f, 0.2f);  // the overshoot is kept
}

// The cases build on each other: 20 gains 3 units for 1800 s, stays at 23 when the clock goes
// back, then reaches the cap.
TEST_F(RegenerationTest, TheClockMovingOnWhileRunningIsCredited) {
    CurrencyRegenerator::Instance().Init();
    CurrencyManager::Instance().TryAddCurrencyValue(ECurrencyType::Apple, -10);  // 20, ticker from now
    Seconds(60);
    struct Case {
        const char* what;
        double jump;
        int after;  // a few frames later
    } cases[] = {
        {"on by half an hour", 30 * 60, 23},
        {"back an hour: nothing taken, nothing given", -3600, 23},
        {"on by a day: up to the cap", 86400, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Moves the clock without running frames, so any gain beyond the ticker's own time comes
        // from the jump.
        engine::Clock::Advance(c.jump);
        // The day's jump needs seven units to go from 23 to 30. Twelve frames are enough even at
        // one unit a frame.
        Frame(12);
        EXPECT_EQ(Balance(ECurrencyType::Apple), c.after);
    }
    auto* inst = static_cast<const Ashgrove::SeasonEvent::CurrencyRegenInst*>(Apple());
    EXPECT_FALSE(inst->IsTickerRunning());
}

TEST_F(RegenerationTest, AnIntervalThatIsNotPositiveNeverRegenerates) {
    LoadStatics([](auto&, auto&, auto&, auto& regen) { regen[1]["interval"] = 0; });
    // A stored time and a balance below the cap lead Init into the credit calculation, where the
    // interval is the divisor.
    Seen(DateTime(2026, 12, 17, 0, 0, 0), 10);
    CurrencyRegenerator::Instance().Init();
    EXPECT_EQ(Balance(ECurrencyType::Apple), 10);  // no division by a zero interval
    EXPECT_EQ(Count(engine::LogType::Error, "[Korvane.CurrencyRegenInst.Co_Update] 발생할 수 없는 상태."), 1u);
    auto* inst = static_cast<const Ashgrove::SeasonEvent::CurrencyRegenInst*>(Apple());
    // The ticker exists but ended with the single error counted above. Spending below must neither
    // start it again nor log a second error.
    EXPECT_TRUE(inst->HasTicker());
    EXPECT_FALSE(inst->IsTickerRunning());
    CurrencyManager::Instance().TryAddCurrencyValue(ECurrencyType::Apple, -1);
    Seconds(5);
    EXPECT_EQ(Balance(ECurrencyType::Apple), 9);
    EXPECT_EQ(Count(engine::LogType::Error, "[Korvane.CurrencyRegenInst.Co_Update]"), 1u);  // not restarted
}

// A second Init keeps the same instance and its running countdown.
TEST_F(RegenerationTest, InitActsOncePerRunAndSurvivesSceneLoads) {
    CurrencyRegenerator::Instance().Init();
    CurrencyManager::Instance().TryAddCurrencyValue(ECurrencyType::Apple, -1);
    ICurrencyRegenInst* first = Apple();
    CurrencyRegenerator::Instance().Init();
    EXPECT_EQ(Apple(), first);
    // The scene is replaced in the middle of the countdown. A ticker living on a scene object
    // would be destroyed here, and the balance would stay at 29.
    engine::SceneManager::LoadSceneNow(0);  // a new play scene; the ticker lives on the app object
    Seconds(601);
    EXPECT_EQ(Balance(ECurrencyType::Apple), 30);
}

TEST_F(RegenerationTest, TheLobbyLinksShowTheStoreAndTheTimer) {
    CurrencyRegenerator::Instance().Init();
    using Ashgrove::UI::LobbyLinks;
    // The links can be unset, so they are tested before the first call.
    ASSERT_TRUE(LobbyLinks::GetCurrencyValue && LobbyLinks::SecondsLeftToRegen && LobbyLinks::TryAddCurrencyValue);
    EXPECT_EQ(LobbyLinks::GetCurrencyValue(ECurrencyType::Apple), 30);
    // Zero and nullopt differ: zero means the currency regenerates but no countdown runs, while
    // nullopt means it has no regeneration at all.
    EXPECT_EQ(LobbyLinks::SecondsLeftToRegen(ECurrencyType::Apple), std::optional<float>(0.0f));
    EXPECT_EQ(LobbyLinks::SecondsLeftToRegen(ECurrencyType::Snack_Pudding), std::nullopt);
    std::vector<int> balances;
    std::vector<bool> timer;
    const auto token = LobbyLinks::RegistOnChangedCurrency(ECurrencyType::Apple,
                                                           [&](ECurrencyType, int v) { balances.push_back(v); });
    LobbyLinks::RegistChangedRegenOnOffState(ECurrencyType::Apple, [&](bool on) { timer.push_back(on); });
    // One purchase reaches both listeners: the balance listener gets the new total of 25, not the
    // change of -5, and the timer listener gets `true`.
    EXPECT_TRUE(LobbyLinks::TryAddCurrencyValue(ECurrencyType::Apple, -5));
    EXPECT_EQ(balances, std::vector<int>{25});
    EXPECT_EQ(timer, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(*LobbyLinks::SecondsLeftToRegen(ECurrencyType::Apple), 600.0f);
    // After this the change to 26 must not reach the listener, so its list stays at one entry.
    LobbyLinks::UnregistOnChangedCurrency(ECurrencyType::Apple, token);
    LobbyLinks::TryAddCurrencyValue(ECurrencyType::Apple, 1);
    EXPECT_EQ(balances.size(), 1u);
}

}  // namespace
}  // namespace season_event_test

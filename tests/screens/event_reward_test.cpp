// The event result screen from the shipped templates: the random bonus draw (weights, counts,
// no repeats, the data's failure cases), the collected currencies credited one per frame with a
// quest update after each, the half coins and the gem, the sweeping arrow and the rewarded video
// that buys the bonus under it, and the way back to the lobby.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/AnalyticsV2/DebugLogger.h"
#include "appcore/Core/App.h"
#include "appcore/Statics/DataBase.h"
#include "engine/core/Files.h"
#include "engine/core/Find.h"
#include "engine/core/Random.h"
#include "platform/analytics/AnalyticsPlatform.h"
#include "gameplay/Helper.h"
#include "screens/Result/EventRewardView.h"
#include "season_event/CurrencyManager.h"
#include "season_event/SeasonEventManager.h"
#include "tests/appcore/FirebaseJournal.h"
#include "tests/screens/LobbyResultFixture.h"
#include "tests/season_event/LiveEvents.h"
#include "toolkit/Util/ObjectUtil.h"

using namespace Ashgrove;
using Ashgrove::UI::EventRewardView;
using Korvane::Core::User;
using Korvane::Statics::DataBase;
using SeasonEvent::CurrencyManager;
using SeasonEvent::ECurrencyType;
using SeasonEvent::ESeasonEventType;
namespace pa = platform::analytics;

// Drives the event result screen and its bonus table frame by frame and compares texts, balances,
// quest progress, the player's coins and gem, log lines and journalled analytics with fixed
// expectations. A screen test first loads the currency sheet and the bonus rows into the shared
// DataBase, then has Screen() initialise the bonus manager from them, create the template and hand
// it the collected currencies. From there time moves only through Frame() and Seconds(), while
// button presses go straight to the view. The fixture replaces the hooks for earned coins,
// rewarded video and flying rewards, so their answers and calls are plain members of the test.
// DataBase, the bonus manager, the currency manager, User and UserData are process-wide, which is
// why state is reset around each test and sometimes between the cases of one.
constexpr ECurrencyType kChristmasQuestCurrency = static_cast<ECurrencyType>(101);

namespace {

// The shipped currency sheet (names and pictures) and bonus rows given per test.
void CurrencySheet() {
    // The ASSERT below leaves only this helper when the sheet cannot be read; the failure is
    // recorded, but the calling test runs on with no currency rows.
    std::string text;
    ASSERT_TRUE(engine::ReadFile(std::string(ASHGROVE_RESOURCE_DIR) + "/text/statics/SeasonEventCurrencyData_1.json", text));
    DataBase::Parse<Korvane::Statics::SeasonEventCurrencyData>(text);
}
// Takes row objects separated by commas, without the brackets. The leading object names a column
// type, as the first row of a sheet, and is not a reward. An empty string would leave a comma
// before the closing bracket, so a test that wants no rows has to skip the call.
void BonusRows(const std::string& rows) {
    DataBase::Parse<Korvane::Statics::EventRVRewardData>(R"([{"id":"int"},)" + rows + "]");
}
// The shipped bonus rows: five per event.
void ShippedBonusRows() {
    std::string text;
    ASSERT_TRUE(engine::ReadFile(std::string(ASHGROVE_RESOURCE_DIR) + "/text/statics/EventRVRewardData_1.json", text));
    DataBase::Parse<Korvane::Statics::EventRVRewardData>(text);
}
// Reads the live balance. Balances may not start at zero, so tests take a value before the screen
// opens and compare the difference afterwards.
int Balance(ECurrencyType t) { return CurrencyManager::Instance().GetCurrencyValue(t); }

// Fixture for the tests that need the screen or the table. It starts with 100 coins, no gems and 7
// earned coins, so a paid base reward shows as 103 coins and 1 gem. The lambdas it installs
// capture this object and write to its members.
class EventRewardTest : public screens_test::LobbyResultTest {
protected:
    // The base fixture goes first and this one's state is laid over it. A test may also call this
    // directly between cases, so it clears the recorded calls itself instead of relying on a newly
    // built object.
    void SetUp() override {
        LobbyResultTest::SetUp();
        DataBase::Clear();
        EventRVRewardManager::ResetForTests();
        Korvane::Core::AnalyticsV2::AnalyticsSender::Reset();
        Korvane::Core::AnalyticsV2::DebugLogger::SetEnabledOverride(false);
        for (auto s : {pa::Service::GameAnalytics, pa::Service::Firebase}) pa::SetReady(s, true);
        Korvane::Core::App::SetIsInitedFirebase(true);
        ResultHooks::PlayerEarnedCoin = [this] { return earned; };
        // The placement is recorded at once, but the answer is posted to the main thread and so
        // arrives after the button press has returned. videoPays is read when the answer runs, not
        // when the video is asked for.
        ResultHooks::ShowRewardedVideo = [this](int placement, std::function<void(bool)> answer) {
            placements.push_back(placement);
            engine::MainThread::Post([this, answer] { answer(videoPays); });
        };
        ResultHooks::CoinSpreadPoint = [this](const engine::Vector3& p) { coinFrom.push_back(p); };
        ResultHooks::JamSpreadPoint = [this](const engine::Vector3& p) { jamFrom.push_back(p); };
        // Both events are live, so a test can show that a screen of one event leaves the quests of
        // the other alone.
        season_event_test::MakeBothEventsLive();
        UserData::Jam = 0;
        User::SetCoin(100);
        placements.clear();
        coinFrom.clear();
        jamFrom.clear();
        // A fixed seed makes the drawn bonuses the same from run to run; tests of the draw itself
        // seed again.
        engine::Random::InitState(20261225);
    }
    // Undoes this fixture's own changes first and leaves the base fixture for last, the reverse of
    // SetUp. The nullopt takes the debug logger's override away altogether, where SetUp had forced
    // it to false.
    void TearDown() override {
        season_event_test::ForgetEvents();
        EventRVRewardManager::ResetForTests();
        DataBase::Clear();
        Korvane::Core::AnalyticsV2::AnalyticsSender::Reset();
        Korvane::Core::AnalyticsV2::DebugLogger::SetEnabledOverride(std::nullopt);
        pa::ResetReadiness();
        Korvane::Core::App::SetIsInitedFirebase(false);
        LobbyResultTest::TearDown();
    }

    // Opens the screen as the game would meet it: table, template, event type, then rewards. The
    // currency sheet and bonus rows must already be in DataBase, because Init of the manager comes
    // first here. The null check uses EXPECT, since ASSERT cannot be used in a function that
    // returns a value; callers therefore assert on the result themselves.
    EventRewardView* Screen(ESeasonEventType type, const EventRewardView::InfoDict& info) {
        EventRVRewardManager::Init();
        const char* path = type == ESeasonEventType::Christmas ? "UI/EventRewardView_Christmas" : "UI/EventRewardView_Snack";
        auto* view = Korvane::Util::ObjectUtil::LoadAndInstantiate<EventRewardView>(path, nullptr);
        EXPECT_NE(view, nullptr) << path;
        if (!view) return nullptr;
        view->Init(type);
        view->ShowReward(info);
        return view;
    }
    // Null counts as not active, and so does an object that is itself on but sits under a parent
    // that is off.
    static bool Active(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    static bool Active(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
    static bool ScreenGone() { return engine::FindObjectOfType<EventRewardView>(true) == nullptr; }
    // The custom events' names and the GameAnalytics design events' ids, in journal order.
    std::vector<std::string> Analytics() const {
        std::vector<std::string> out;
        std::ifstream in(In(pa::kJournalFileName));
        for (std::string line; std::getline(in, line);) {
            // Parsing without exceptions turns a malformed line into a discarded value, which the
            // next line skips, so one bad line does not end the reading.
            auto j = nlohmann::ordered_json::parse(line, nullptr, false);
            if (j.is_discarded()) continue;
            const std::string call = j.value("call", "");
            const auto& p = j["params"];
            if (call == "NewDesignEvent" && j.value("service", "") == "GameAnalytics")
                out.push_back(p.value("eventId", ""));
            else if (j.value("service", "") == "Firebase" && call == "LogEvent" &&
                     !ashgrove_test::IsBuiltInFirebaseEvent(p.value("name", "")))
                out.push_back(p.value("name", ""));
        }
        return out;
    }
    // Until the bar runs (at most 5 s).
    static void UntilBar(EventRewardView* view) {
        // Stops at the first frame in which the bar runs. If the limit is reached nothing fails
        // here; a bar that never starts shows up in the caller's own checks.
        for (int i = 0; i < 80 && !view->IsBarRunning(); ++i) Frame();
        // One frame more, so the caller looks at a bar that has already been through an update.
        Frame();
    }

    // An odd number on purpose of the checks: 7 halves to 3, which shows the rounding down.
    int earned = 7;
    bool videoPays = true;
    std::vector<int> placements;
    std::vector<engine::Vector3> coinFrom, jamFrom;
};

// ---- the random bonus table -----------------------------------------------------------------

TEST(EventRVRewardPickTest, TheFirstEntryAtWhichTheDrawDropsBelowZero) {
    // Each weight is subtracted from the draw in turn. With {1, 1, 2} and 2 the rest goes 1, 0,
    // -2, so index 2 is taken; zero is not yet below zero. With {1, 2, 0} and 3 it goes 2, 0, 0
    // and never drops below, so the last row with a weight, index 1, is the answer and not the
    // weightless one behind it. No weight at all gives -1.
    struct Case {
        std::vector<float> weights;
        float r;
        int index;
    } cases[] = {
        {{1, 1, 2}, 0, 0}, {{1, 1, 2}, 0.99f, 0}, {{1, 1, 2}, 1, 1},    {{1, 1, 2}, 2, 2},
        {{1, 1, 2}, 3.99f, 2}, {{1, 1, 2}, 4, 2},  // the sum itself (rounding) takes the last weighted row
        {{1, 2, 0}, 3, 1},     {{0, 0}, 0, -1},    {{}, 0, -1}, {{0, 3}, 0, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(EventRVRewardManager::PickIndex(c.weights, c.r), c.index) << c.r;
}

// Runs the draw over small hand-written tables. Each case gives the currencies that may appear,
// how many must come out, the limits for their counts and the line the draw has to log.
TEST_F(EventRewardTest, DrawsFollowTheTable) {
    struct Case {
        const char* name;
        const char* rows;
        ESeasonEventType event;
        int slots;
        std::vector<ECurrencyType> possible;  // what may be drawn
        size_t drawn;
        int minCount, maxCount;
        const char* logged;  // a line the draw writes, or ""
    };
    using C = ECurrencyType;
    // Two cases look alike but differ: two rows of weight 0 yield nothing, while one row of weight
    // 0 that is alone for its slot is still drawn. The last case has an id without a currency row;
    // it yields one reward of type Unknown with count 0 and no picture, not an empty result.
    const Case cases[] = {
        {"as many rows as slots", R"({"id":1,"item_id":201,"min_item_count":3,"max_item_count":5,"prob":30,"seasonevent_type":2},
                                     {"id":2,"item_id":202,"min_item_count":3,"max_item_count":5,"prob":20,"seasonevent_type":2},
                                     {"id":3,"item_id":203,"min_item_count":3,"max_item_count":5,"prob":10,"seasonevent_type":2})",
         ESeasonEventType::Snack, 3, {C::Snack_CupCake_Blue, C::Snack_Donut_Black, C::Snack_Donut_Pink}, 3, 3, 5, ""},
        {"fewer rows than slots", R"({"id":1,"item_id":101,"min_item_count":1,"max_item_count":2,"prob":1,"seasonevent_type":1},
                                     {"id":2,"item_id":102,"min_item_count":1,"max_item_count":2,"prob":1,"seasonevent_type":1})",
         ESeasonEventType::Christmas, 3, {C::Christmas_Beads, C::Christmas_Leaves}, 2, 1, 2,
         "요청된 리워드 개수와 갖고 있는 리워드 개수가 다릅니다."},
        {"more rows than slots", R"({"id":1,"item_id":201,"min_item_count":2,"max_item_count":2,"prob":1,"seasonevent_type":2},
                                    {"id":2,"item_id":204,"min_item_count":2,"max_item_count":2,"prob":1,"seasonevent_type":2},
                                    {"id":3,"item_id":205,"min_item_count":2,"max_item_count":2,"prob":1,"seasonevent_type":2})",
         ESeasonEventType::Snack, 1, {C::Snack_CupCake_Blue, C::Snack_Pudding, C::Snack_CupCake_Pink}, 1, 2, 2,
         "요청된 리워드 개수와 갖고 있는 리워드 개수가 다릅니다."},
        {"rows of the other event only", R"({"id":1,"item_id":101,"min_item_count":1,"max_item_count":2,"prob":1,"seasonevent_type":1})",
         ESeasonEventType::Snack, 1, {}, 0, 0, 0, "EventRVRewardManger.GetRandomReward Snack에 대한 데이터가 없습니다."},
        {"weights that pick nothing", R"({"id":1,"item_id":201,"min_item_count":1,"max_item_count":2,"prob":0,"seasonevent_type":2},
                                         {"id":2,"item_id":202,"min_item_count":1,"max_item_count":2,"prob":0,"seasonevent_type":2})",
         ESeasonEventType::Snack, 2, {}, 0, 0, 0, "확률로 뽑은 데이터가 없습니다."},
        {"a single candidate is taken whatever its weight",
         R"({"id":1,"item_id":203,"min_item_count":4,"max_item_count":4,"prob":0,"seasonevent_type":2})",
         ESeasonEventType::Snack, 1, {C::Snack_Donut_Pink}, 1, 4, 4, ""},
        {"a later row for the same currency replaces the earlier",
         R"({"id":1,"item_id":203,"min_item_count":1,"max_item_count":1,"prob":5,"seasonevent_type":2},
            {"id":2,"item_id":203,"min_item_count":9,"max_item_count":9,"prob":5,"seasonevent_type":2})",
         ESeasonEventType::Snack, 1, {C::Snack_Donut_Pink}, 1, 9, 9, ""},
        {"bounds the wrong way round, and below zero",
         R"({"id":1,"item_id":204,"min_item_count":5,"max_item_count":3,"prob":1,"seasonevent_type":2},
            {"id":2,"item_id":205,"min_item_count":-4,"max_item_count":-2,"prob":1,"seasonevent_type":2})",
         ESeasonEventType::Snack, 2, {C::Snack_Pudding, C::Snack_CupCake_Pink}, 2, 0, 5, ""},
        {"a currency without its data row", R"({"id":1,"item_id":299,"min_item_count":1,"max_item_count":1,"prob":1,"seasonevent_type":2})",
         ESeasonEventType::Snack, 1, {C::Unknown}, 1, 0, 0, "299의 Event Currency Data가 없습니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the clear, rows of the previous case would stay in the table and widen the draw.
        // The manager is reset too, and Init comes only after both sheets are parsed.
        DataBase::Clear();
        EventRVRewardManager::ResetForTests();
        CurrencySheet();
        BonusRows(c.rows);
        EventRVRewardManager::Init();
        // Cleared after Init, so the log checks at the end of the case see only what the draws
        // wrote.
        lines.clear();
        // Five draws from one initialised table. Each must give the full number again, so a draw
        // does not use up the rows for the next one.
        for (int seed : {1, 2, 3, 4, 5}) {
            engine::Random::InitState(seed);
            const auto drawn = EventRVRewardManager::GetRandomReward(c.event, c.slots);
            ASSERT_EQ(drawn.size(), c.drawn) << seed;
            std::set<ECurrencyType> seen;
            for (const auto& d : drawn) {
                EXPECT_NE(std::find(c.possible.begin(), c.possible.end(), d.Type()), c.possible.end());
                // insert reports false for a type already in the set, which is how a repeat within
                // one draw is caught.
                EXPECT_TRUE(seen.insert(d.Type()).second) << "drawn twice";
                EXPECT_GE(d.Count(), c.minCount);
                EXPECT_LE(d.Count(), c.maxCount);
                // Limits 0 and 5 belong to the reversed-bounds case alone. They span both of its
                // rows and would be too wide for either, so the rows are told apart by type here.
                if (c.minCount == 0 && c.maxCount == 5) {
                    // The reversed bounds 5..3 draw 3 to 5; -4..-2 reads as none.
                    if (d.Type() == C::Snack_Pudding) EXPECT_GE(d.Count(), 3);
                    else EXPECT_EQ(d.Count(), 0);
                }
                EXPECT_EQ(d.Thumbnail() != nullptr, d.Type() != C::Unknown);
            }
        }
        // A case with an expected line must have logged it; a case without one must have drawn
        // with no error and no warning.
        if (*c.logged) EXPECT_TRUE(Logged(c.logged));
        else EXPECT_EQ(Count(engine::LogType::Error) + Count(engine::LogType::Warning), 0u);
    }
}

TEST_F(EventRewardTest, HeavierRowsComeFirstMoreOftenAndEveryCountBetweenTheBoundsOccurs) {
    CurrencySheet();
    // Three rows for three slots: all are drawn in every run, so the weights can show only in the
    // order.
    BonusRows(R"({"id":1,"item_id":201,"min_item_count":3,"max_item_count":5,"prob":1,"seasonevent_type":2},
                 {"id":2,"item_id":202,"min_item_count":3,"max_item_count":5,"prob":1,"seasonevent_type":2},
                 {"id":3,"item_id":203,"min_item_count":3,"max_item_count":5,"prob":2,"seasonevent_type":2})");
    EventRVRewardManager::Init();
    const int runs = 2000;
    int heavyFirst = 0;
    std::map<int, int> counts;
    for (int seed = 0; seed < runs; ++seed) {
        engine::Random::InitState(seed);
        const auto drawn = EventRVRewardManager::GetRandomReward(ESeasonEventType::Snack, 3);
        ASSERT_EQ(drawn.size(), 3u);
        // The comparison adds 1 when the row with weight 2 comes out first and 0 otherwise.
        heavyFirst += drawn[0].Type() == ECurrencyType::Snack_Donut_Pink;
        for (const auto& d : drawn) ++counts[d.Count()];
    }
    // Weight 2 of a total of 4 should lead in half of the 2000 runs; the margin allows 920 to
    // 1080.
    EXPECT_NEAR(heavyFirst / static_cast<double>(runs), 0.5, 0.04);
    // Has to stand before the loop, because counts[n] would create a missing key. Three keys, with
    // 3, 4 and 5 each near a third of the 6000 draws, also rule out a count beyond the bounds.
    EXPECT_EQ(counts.size(), 3u);
    for (int n : {3, 4, 5}) EXPECT_NEAR(counts[n] / (3.0 * runs), 1.0 / 3, 0.04) << n;
}

// ---- the screen -----------------------------------------------------------------------------

TEST_F(EventRewardTest, HalfTheCoinsAndAGemOnNoThanksThenBackToTheLobby) {
    CurrencySheet();
    ShippedBonusRows();
    EventRewardView* view = Screen(ESeasonEventType::Snack, {});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TMP_CoinCount->text(), "+ 3");  // 7 earned: half, rounded down
    EXPECT_EQ(view->TMP_JamCount->text(), "<color=#ffff00ff>+ 1</color>");
    // Nothing collected: the coin title, and the bar at once.
    EXPECT_TRUE(Active(view->GO_CoinReward));
    EXPECT_FALSE(Active(view->GO_CollectedItem));
    EXPECT_FALSE(Active(view->GO_RandomTitle));
    Frame();
    EXPECT_TRUE(view->IsBarRunning());
    EXPECT_TRUE(Active(view->GO_RandomBox));
    EXPECT_TRUE(Active(view->BTN_AD.get()));
    // Brackets the delay of the no-thanks button: still hidden after 1.9 seconds of the running
    // bar, shown by 2.1.
    Seconds(1.9);
    EXPECT_FALSE(Active(view->BTN_NoThanks.get()));
    Seconds(0.2);
    ASSERT_TRUE(Active(view->BTN_NoThanks.get()));

    // Only the first press may pay. A second payment would make 106 coins and 2 gems, and a
    // working video button would leave an entry in placements.
    view->BTN_NoThanks->Press();
    view->BTN_NoThanks->Press();
    view->BTN_AD->Press();
    EXPECT_EQ(User::Coin(), 103);
    EXPECT_EQ(UserData::Jam, 1);
    EXPECT_TRUE(placements.empty());
    ASSERT_EQ(coinFrom.size(), 1u);
    ASSERT_EQ(jamFrom.size(), 1u);
    EXPECT_EQ(coinFrom[0], view->BTN_NoThanks->transform()->position());
    EXPECT_FALSE(Active(view->BTN_NoThanks.get()));
    EXPECT_FALSE(Active(view->BTN_AD.get()));
    EXPECT_EQ(season_event_test::SnackQuest(ECurrencyType::Snack_Pudding), 0);  // nothing was credited
    // Checked on both sides of the 2.5 seconds the closing takes: still there at 2.4, gone at 2.7.
    // The coins are compared once more afterwards, so a late second payment would show.
    Seconds(2.4);
    EXPECT_FALSE(ScreenGone());
    Seconds(0.3);  // two seconds, then half a second of fade to black
    EXPECT_TRUE(ScreenGone());
    EXPECT_EQ(User::Coin(), 103);
}

TEST_F(EventRewardTest, CollectedCurrenciesAreCreditedOnePerFrameWithAQuestUpdateAfterEach) {
    CurrencySheet();
    ShippedBonusRows();
    // Taken before the screen opens, since the checks below are about what it adds.
    const int pudding = Balance(ECurrencyType::Snack_Pudding), blue = Balance(ECurrencyType::Snack_CupCake_Blue);
    // Gives the Christmas currency a balance of its own. If the Snack screen also updated the
    // Christmas quests, this 3 would appear in their progress, which is expected to stay 0.
    CurrencyManager::Instance().TryAddCurrencyValue(kChristmasQuestCurrency, 3);
    EventRewardView* view =
        Screen(ESeasonEventType::Snack, {{ECurrencyType::Snack_Pudding, 3}, {ECurrencyType::Snack_CupCake_Blue, 2}});
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Active(view->GO_CollectedItem));
    EXPECT_FALSE(Active(view->GO_CoinReward));
    EXPECT_TRUE(Active(view->GO_RandomTitle));
    for (const auto& row : view->LIST_CLS_Item) EXPECT_FALSE(Active(row.GO_Self));
    Seconds(0.4);
    EXPECT_EQ(Balance(ECurrencyType::Snack_Pudding), pudding);
    // Steps singly and stops in the very frame of the first credit, so the second entry can still
    // be seen waiting. If no credit comes within four frames, the check after the loop fails.
    for (int i = 0; i < 4 && Balance(ECurrencyType::Snack_Pudding) == pudding; ++i) Frame();
    // The first entry in one frame, the second in the next.
    EXPECT_EQ(Balance(ECurrencyType::Snack_Pudding), pudding + 3);
    EXPECT_EQ(Balance(ECurrencyType::Snack_CupCake_Blue), blue);
    // Quest progress is compared with the whole balance, not with the amount just added.
    EXPECT_EQ(season_event_test::SnackQuest(ECurrencyType::Snack_Pudding), pudding + 3);
    EXPECT_EQ(season_event_test::SnackQuest(ECurrencyType::Snack_CupCake_Blue), blue);
    EXPECT_TRUE(Active(view->LIST_CLS_Item[0].GO_Self));
    EXPECT_EQ(view->LIST_CLS_Item[0].TMP_Count->text(), "x3");
    EXPECT_EQ(view->LIST_CLS_Item[0].IMG_Icon->sprite(),
              engine::Resources::Load<engine::Sprite>("SeasonEvent/Currency/Thumb/Snack_Pudding"));
    EXPECT_FALSE(Active(view->LIST_CLS_Item[1].GO_Self));
    Frame();
    EXPECT_EQ(Balance(ECurrencyType::Snack_CupCake_Blue), blue + 2);
    EXPECT_EQ(season_event_test::SnackQuest(ECurrencyType::Snack_CupCake_Blue), blue + 2);
    EXPECT_EQ(view->LIST_CLS_Item[1].TMP_Count->text(), "x2");
    EXPECT_FALSE(Active(view->LIST_CLS_Item[2].GO_Self));
    EXPECT_EQ(season_event_test::ChristmasQuest(kChristmasQuestCurrency), 0);  // only the Snack quests follow
    // Half a second later the bonus bar; the video is offered only with it.
    EXPECT_FALSE(view->IsBarRunning());
    EXPECT_FALSE(Active(view->BTN_AD.get()));
    Seconds(0.6);
    EXPECT_TRUE(view->IsBarRunning());
    EXPECT_TRUE(Active(view->BTN_AD.get()));
    EXPECT_EQ(Count(engine::LogType::Error), 0u);
}

TEST_F(EventRewardTest, MoreCurrenciesThanRowsAreAllCredited) {
    CurrencySheet();
    ShippedBonusRows();
    EventRewardView::InfoDict info;
    // Seven entries for a list of five rows, the last two from the other event. The entries
    // without a row of their own must be credited all the same.
    for (int id : {101, 102, 103, 104, 105, 201, 202}) info.emplace_back(static_cast<ECurrencyType>(id), 1);
    std::vector<int> before;
    // One balance per entry in the same order, so index i below means the same currency in both
    // lists.
    for (const auto& [type, n] : info) before.push_back(Balance(type));
    EventRewardView* view = Screen(ESeasonEventType::Christmas, info);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->LIST_CLS_Item.size(), 5u);
    // The bar starts only when the collected entries are done, so by then all seven credits must
    // be in.
    UntilBar(view);
    for (size_t i = 0; i < info.size(); ++i) EXPECT_EQ(Balance(info[i].first), before[i] + 1) << i;
    for (int id : {101, 102, 103, 104, 105})
        EXPECT_EQ(season_event_test::ChristmasQuest(static_cast<ECurrencyType>(id)), Balance(static_cast<ECurrencyType>(id)));
    for (const auto& row : view->LIST_CLS_Item) EXPECT_TRUE(Active(row.GO_Self));
}

TEST_F(EventRewardTest, TheVideoBuysTheBonusUnderTheArrowAndAlwaysPaysTheBase) {
    struct Case {
        ESeasonEventType event;
        bool pays;
        int placement;
        const char* mode;
    } cases[] = {{ESeasonEventType::Snack, true, 20, "Snack"},
                 {ESeasonEventType::Snack, false, 20, "Snack"},
                 {ESeasonEventType::Christmas, true, 15, "Christmas"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.pays ? " earned" : " not earned"));
        // gtest has already run SetUp before the test body, so each case first tears down and then
        // sets up again. The last case is left for gtest's own TearDown. This also gives each case
        // a journal without the events of the one before.
        TearDown();
        SetUp();
        CurrencySheet();
        ShippedBonusRows();
        // Set after SetUp, which does not touch videoPays, and before the press that leads to the
        // answer.
        videoPays = c.pays;
        EventRewardView* view = Screen(c.event, {});
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(static_cast<int>(view->RewardPlacement()), c.placement);
        EXPECT_EQ(view->RewardInstances().size(), 5u);
        UntilBar(view);
        // Lets the arrow travel a little, so the bonus is read while it is moving.
        Frame(9);
        const EventRVRewardInstance* bonus = view->BonusUnderArrow();
        ASSERT_NE(bonus, nullptr);
        const ECurrencyType type = bonus->Type();
        // Count and balance are copied before the press; the checks after the video then need
        // nothing more from the bonus object.
        const int count = bonus->Count(), before = Balance(type);
        EXPECT_EQ(view->TMP_BonusCount->text(), "+" + Helper::GetStandardValue(count));
        EXPECT_EQ(view->IMG_BonusItem->sprite(), bonus->Thumbnail());
        view->BTN_AD->Press();
        EXPECT_TRUE(view->IsStopMultiply());
        EXPECT_TRUE(Korvane::Util::SimpleLoading::IsVisiblePartsOfScreen());
        // The loading cover is up right after the press; this wait covers the video request and
        // its posted answer, after which the cover must be gone.
        Seconds(0.5);
        Frame(2);
        EXPECT_EQ(placements, std::vector<int>{c.placement});
        EXPECT_FALSE(Korvane::Util::SimpleLoading::IsVisiblePartsOfScreen());
        // Only an earned video credits the bonus. The 3 coins and the gem below are expected in
        // both outcomes.
        EXPECT_EQ(Balance(type), before + (c.pays ? count : 0));
        EXPECT_EQ(User::Coin(), 103);
        EXPECT_EQ(UserData::Jam, 1);
        ASSERT_EQ(jamFrom.size(), 1u);
        // The coins fly from the video button that was pressed, but the gem still starts at the
        // no-thanks button.
        EXPECT_EQ(coinFrom[0], view->BTN_AD->transform()->position());
        EXPECT_EQ(jamFrom[0], view->BTN_NoThanks->transform()->position());
        // The event's quests follow the bonus.
        const int quest = c.event == ESeasonEventType::Snack ? season_event_test::SnackQuest(type)
                                                             : season_event_test::ChristmasQuest(type);
        // A negative value is no progress to compare, so the check is left out for such a
        // currency.
        if (quest >= 0) {
            EXPECT_EQ(quest, Balance(type));
        }
        Seconds(2.6);
        EXPECT_TRUE(ScreenGone());
        // The whole list in order, the video event ahead of the two stage events. It is the same
        // when the video was not earned.
        EXPECT_EQ(Analytics(), (std::vector<std::string>{std::string(c.mode) + ":RVVC", "Stage_Clear", "Stage_Clear_STATUS"}));
    }
}

TEST_F(EventRewardTest, TheArrowSweepsAcrossTheSlotsAndEnlargesThePictureUnderIt) {
    CurrencySheet();
    ShippedBonusRows();
    EventRewardView* view = Screen(ESeasonEventType::Snack, {});
    ASSERT_NE(view, nullptr);
    UntilBar(view);
    const float sweep = view->_arrowSweepTime;
    const float start = view->_arrowStartPos->anchoredPosition().x, end = view->_arrowEndPos->anchoredPosition().x;
    // Started beyond any real position, so the first frame sets both limits.
    float lo = 1e9f, hi = -1e9f;
    std::set<int> visited;
    // Two and a half sweep times, enough for the arrow to touch both ends and pass over the slots
    // between.
    for (int i = 0; i < static_cast<int>(2.5f * sweep / kDt); ++i) {
        Frame();
        const float x = view->IMG_Arrow->rectTransform()->anchoredPosition().x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        const EventRVRewardInstance* bonus = view->BonusUnderArrow();
        ASSERT_NE(bonus, nullptr);
        // The slot under the arrow is the largest picture.
        int biggest = 0;
        // Strictly greater keeps the earlier slot on a tie. When no picture is enlarged all scales
        // are equal and slot 0 is the result.
        for (size_t k = 1; k < view->LIST_IMG_Bonus.size(); ++k)
            if (view->LIST_IMG_Bonus[k]->transform()->localScale().x >
                view->LIST_IMG_Bonus[static_cast<size_t>(biggest)]->transform()->localScale().x)
                biggest = static_cast<int>(k);
        const float scale = view->LIST_IMG_Bonus[static_cast<size_t>(biggest)]->transform()->localScale().x;
        // Compared only when a picture is really enlarged; at scale 1 the index is just the tie's
        // slot 0 and says nothing about the arrow.
        if (scale > 1.0f) {
            EXPECT_EQ(bonus, &view->RewardInstances()[static_cast<size_t>(biggest)]);
        }
        EXPECT_LE(scale, view->_onSweepIconSize + 1e-4f);
        visited.insert(biggest);
    }
    // The arrow must reach both end positions exactly, neither stopping short nor overshooting.
    // min and max make the check independent of which end lies further left.
    EXPECT_FLOAT_EQ(lo, std::min(start, end));
    EXPECT_FLOAT_EQ(hi, std::max(start, end));
    EXPECT_EQ(visited.size(), 5u);
    // At the middle of a slot the picture has the full size.
    EXPECT_FLOAT_EQ(view->SlotScale(0.5f), view->_onSweepIconSize);
    EXPECT_FLOAT_EQ(view->SlotScale(0.0f), 1.0f);
}

TEST(EventRewardSlotsTest, TheSlotUnderTheArrowWithSharedBordersToTheLaterSlot) {
    // Four borders enclose three slots of 120 each. -180 is the end of slot 0 and the start of
    // slot 1, and goes to slot 1; the final border 60 has no later slot and stays in slot 2.
    // Anything outside gives -1.
    const std::vector<float> borders{-300, -180, -60, 60};
    struct Case {
        float x;
        int slot;
    } cases[] = {{-300.5f, -1}, {-300, 0}, {-200, 0}, {-180, 1}, {-61, 1}, {-60, 2}, {60, 2}, {60.5f, -1}};
    for (const Case& c : cases) EXPECT_EQ(EventRewardView::SlotUnder(borders, c.x), c.slot) << c.x;
    EXPECT_EQ(EventRewardView::SlotUnder({}, 0), -1);
}

TEST_F(EventRewardTest, FewerBonusesThanSlotsLeaveTheRestEmptyAndGiveNothingThere) {
    CurrencySheet();
    BonusRows(R"({"id":1,"item_id":201,"min_item_count":2,"max_item_count":2,"prob":1,"seasonevent_type":2},
                 {"id":2,"item_id":202,"min_item_count":2,"max_item_count":2,"prob":1,"seasonevent_type":2})");
    EventRewardView* view = Screen(ESeasonEventType::Snack, {});
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->RewardInstances().size(), 2u);
    for (size_t i = 0; i < view->LIST_IMG_Bonus.size(); ++i) {
        // The two drawn bonuses fill the slots from the left; picture and count of the other slots
        // are switched off together.
        EXPECT_EQ(Active(view->LIST_IMG_Bonus[i].get()), i < 2) << i;
        EXPECT_EQ(Active(view->LIST_TMP_Bonus[i].get()), i < 2) << i;
    }
    UntilBar(view);
    // Run until the arrow is over the last slot.
    for (int i = 0; i < 200; ++i) {
        Frame();
        // Within 20 units of the end position the arrow stands over the last slot, which holds no
        // bonus here.
        if (view->IMG_Arrow->rectTransform()->anchoredPosition().x > view->_arrowEndPos->anchoredPosition().x - 20) break;
    }
    EXPECT_EQ(view->BonusUnderArrow(), nullptr);
    const int blue = Balance(ECurrencyType::Snack_CupCake_Blue), black = Balance(ECurrencyType::Snack_Donut_Black);
    // The video is still offered over an empty slot: it pays the base, and neither of the two
    // drawn currencies moves.
    view->BTN_AD->Press();
    Seconds(0.7);
    EXPECT_EQ(User::Coin(), 103);
    EXPECT_EQ(Balance(ECurrencyType::Snack_CupCake_Blue), blue);
    EXPECT_EQ(Balance(ECurrencyType::Snack_Donut_Black), black);
}

TEST_F(EventRewardTest, WithoutABonusToDrawThePlayerStillGetsWhatNoThanksPays) {
    const struct {
        const char* name;
        const char* rows;  // "" for none
        const char* logged;
    } cases[] = {
        {"no bonus rows", "", "EventRVRewardManger.GetRandomReward Snack에 대한 데이터가 없습니다."},
        {"weights that pick nothing",
         R"({"id":1,"item_id":201,"min_item_count":1,"max_item_count":2,"prob":0,"seasonevent_type":2},
            {"id":2,"item_id":202,"min_item_count":1,"max_item_count":2,"prob":0,"seasonevent_type":2})",
         "확률로 뽑은 데이터가 없습니다."},
    };
    CurrencySheet();
    for (const auto& c : cases) {  // the rows only grow from case to case
        SCOPED_TRACE(c.name);
        // The manager is reset so that the Init inside Screen() builds its table anew from the
        // rows this case adds.
        EventRVRewardManager::ResetForTests();
        if (*c.rows) BonusRows(c.rows);
        // This loop runs without TearDown between cases, so coins and gems go back to their
        // starting values by hand.
        User::SetCoin(100);
        UserData::Jam = 0;
        // The journal keeps growing through the loop; remembering its length lets the last check
        // look at this case's events alone.
        const size_t sent = Analytics().size();
        const int pudding = Balance(ECurrencyType::Snack_Pudding);
        EventRewardView* view = Screen(ESeasonEventType::Snack, {{ECurrencyType::Snack_Pudding, 4}});
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_TRUE(Logged("[EventRewardView] 리워드 인스턴스가 없습니다."));
        // Looked at before any frame has run: with no bonus to show, the collected currency is
        // credited and its quest updated while the screen is still being opened.
        EXPECT_EQ(Balance(ECurrencyType::Snack_Pudding), pudding + 4);
        EXPECT_EQ(season_event_test::SnackQuest(ECurrencyType::Snack_Pudding), pudding + 4);
        // A single frame closes the screen, with no bar and no fade to wait for.
        Frame();
        EXPECT_TRUE(ScreenGone());
        EXPECT_EQ(User::Coin(), 103);
        EXPECT_EQ(UserData::Jam, 1);
        const auto all = Analytics();
        // No video was involved, so only the two stage events follow. The min keeps the start of
        // the range inside the list should it be shorter than before.
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(std::min(sent, all.size())), all.end()),
                  (std::vector<std::string>{"Stage_Clear", "Stage_Clear_STATUS"}));
    }
}

TEST_F(EventRewardTest, BothTemplatesLoadWithoutComplaintAndHoldFiveRowsAndFiveSlots) {
    CurrencySheet();
    ShippedBonusRows();
    for (auto type : {ESeasonEventType::Snack, ESeasonEventType::Christmas}) {
        // Cleared before the template is loaded, so complaints from loading, Init and ShowReward
        // all count for this type.
        lines.clear();
        EventRewardView* view = Screen(type, {});
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->LIST_CLS_Item.size(), 5u);
        EXPECT_EQ(view->LIST_IMG_Bonus.size(), 5u);
        EXPECT_EQ(view->LIST_TMP_Bonus.size(), 5u);
        for (const auto& d : view->RewardInstances()) {
            EXPECT_NE(d.Thumbnail(), nullptr);
            // The hundreds of a currency id tell its event: 203 / 100 is 2 for Snack, 101 / 100 is
            // 1 for Christmas.
            EXPECT_EQ(static_cast<int>(d.Type()) / 100, type == ESeasonEventType::Snack ? 2 : 1);
        }
        EXPECT_EQ(Count(engine::LogType::Error) + Count(engine::LogType::Warning), 0u);
        // Removes the screen at once, so the second template is not opened while the first still
        // exists.
        engine::Object::DestroyImmediate(view->gameObject());
    }
}

}  // namespace

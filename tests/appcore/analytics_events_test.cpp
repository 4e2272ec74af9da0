/*
 * Checks the game's analytics calls from AnalyticsHelper through to what GameAnalytics, Firebase,
 * Adjust and ByteBrew take, as recorded in the journal file. The fixture fills the static player
 * records with known values; a test then sends an event and searches the journal by call name or
 * service. Expected custom events are written once in a neutral form by Expected() and converted
 * by AsFirebase() and AsByteBrew(), because the two services receive the same event differently.
 * The records, the value sources and the readiness flags are process-wide, so they are set before
 * and cleared after each test.
 */
#include <fstream>
#include <functional>

#include "FirebaseJournal.h"
#include "SaveFolderFixture.h"
#include "appcore/Analytics/AnalyticsHelper.h"
#include "appcore/Analytics/AnalyticsString.h"
#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/AnalyticsV2/DebugLogger.h"
#include "appcore/Core/App.h"
#include "appcore/Core/User.h"
#include "appcore/UserData.h"
#include "platform/analytics/AnalyticsPlatform.h"

using namespace Korvane::Tidewell::Analytics;
using Ashgrove::UserData;
using Korvane::Core::User;
using Korvane::Core::AnalyticsV2::AnalyticsSender;
using Json = nlohmann::ordered_json;
namespace pa = platform::analytics;

namespace {

// Stands in for the game's mode enumeration, whose names the gameplay registers the same way.
enum class TestMode { Unknown = 0, Main = 1, Christmas = 2, Snack = 3 };
// Runs during static initialisation, so the names are registered before a test can turn a mode
// into text. SetUp() checks the result.
const bool kModeNames = engine::RegisterEnumNames<TestMode>({{"Unknown", TestMode::Unknown},
                                                             {"Main", TestMode::Main},
                                                             {"Christmas", TestMode::Christmas},
                                                             {"Snack", TestMode::Snack}});
// Has no registered names, which makes its design event fall back to the number: UnnamedMode::A is
// reported as "4".
enum class UnnamedMode { A = 4 };

using Texts = std::vector<std::pair<std::string, std::string>>;
using Longs = std::vector<std::pair<std::string, int64_t>>;

// Brings the analytics services, the player records and the value sources to a known state, and
// supplies the journal readers and the converters for expected events.
class AnalyticsEventsTest : public ashgrove_test::SaveFolderFixture {
protected:
    void SetUp() override {
        SaveFolderFixture::SetUp();
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so missing mode names
        // show up here and not as puzzling event mismatches.
        ASSERT_TRUE(kModeNames);
        AnalyticsSender::Reset();
        Korvane::Core::AnalyticsV2::DebugLogger::SetEnabledOverride(false);
        // All four services take events, since the tests compare what the same call produces in
        // several of them.
        for (auto s : {pa::Service::GameAnalytics, pa::Service::Firebase, pa::Service::Adjust, pa::Service::ByteBrew})
            pa::SetReady(s, true);
        // The application keeps its own Firebase flag apart from the platform's readiness, so both
        // are set here and both are cleared in TearDown().
        Korvane::Core::App::SetIsInitedFirebase(true);
        // Starts without sources for match values. A test that needs a player level, earned coins
        // or a live event installs them itself.
        AnalyticsHelper::Sources = {};
        // Released before Init() so that the user is set up for this test's data folder and not
        // carried over from an earlier one.
        User::Release();
        User::Init();
        UserData::Init();
        // Comes last so that neither Init() can overwrite the values. It also calls
        // User::SetCoin(), which needs the user set up.
        FillRecords();
    }
    void TearDown() override {
        // The sources are static and would otherwise keep a test's functions installed after it
        // has ended.
        AnalyticsHelper::Sources = {};
        AnalyticsSender::Reset();
        pa::ResetReadiness();
        Korvane::Core::App::SetIsInitedFirebase(false);
        Korvane::Core::AnalyticsV2::DebugLogger::SetEnabledOverride(std::nullopt);
        // The record fields are static, so they are initialised again here, while the data folder
        // still exists, to avoid handing this test's values to the next one.
        UserData::Init();
        User::Release();
        // Runs after everything that may use the data folder, because it deletes the folder.
        SaveFolderFixture::TearDown();
    }

    // A distinct value in every field, so that a parameter fed from the wrong field shows.
    static void FillRecords() {
        UserData::Stage = 7;
        UserData::LevelUpgradeCount = 2;
        UserData::SpeedUpgradeCount = 3;
        UserData::ItemUpgradeCount = 4;
        UserData::CurrentStageAttemptCount = 5;
        UserData::TotalStageAttemptCount = 11;
        // The play times have fractions so that truncation can be told from rounding: 8.99 must
        // arrive as 8, where rounding would give 9. In the same way 63.5 becomes 63, 12.9 becomes
        // 12 and 19.7 becomes 19.
        UserData::TryPlayTime = 8.99f;
        UserData::StagePlaytime = 63.5f;
        UserData::TotalPlaytime = 12.9f;
        UserData::StageReviveAttempts = 1;
        UserData::TotalReviveAttempts = 6;
        // Sent as a whole number, so true appears as 1 in the expected events.
        UserData::IsCurStageTryReviveAttempt = true;
        UserData::CurrentStageRVWatchCount = 13;
        UserData::TotalRVWatchCount = 14;
        UserData::CurrentStageISWatchCount = 15;
        UserData::TotalIsWatchCount = 16;
        UserData::EventAttemptCount = 17;
        UserData::TotalEventAttemptCount = 18;
        UserData::EventTryPlaytime = 19.7f;
        UserData::TotalEventPlaytime = 200.2f;
        UserData::EventTryEndLevel = 21;
        UserData::SkinShop_Visit_Count = 22;
        UserData::WorldRanking_Visit_Count = 23;
        UserData::Shop_Visit_Count = 24;
        UserData::Snack_Visit_Count = 25;
        User::SetCoin(1234);
    }

    // Returns the journal entries with exactly this call name, oldest first. It reads from the
    // start of the file each time, so entries from earlier sends in the same test are included.
    std::vector<Json> Calls(const std::string& call) const {
        std::vector<Json> out;
        std::ifstream in(In(pa::kJournalFileName));
        for (std::string line; std::getline(in, line);) {
            // Throws on a line that isn't JSON, which fails the test.
            auto j = Json::parse(line);
            if (j["call"] == call) out.push_back(std::move(j));
        }
        return out;
    }
    // The custom event as the last handler call of a service gave it.
    Json LastCustom(const char* service = "Firebase") const {
        const auto calls = Calls(std::string("CustomEventHandler_") + service + ".SendCustomEvent");
        return calls.empty() ? Json() : calls.back()["params"];
    }
    // The last custom event ByteBrew took.
    Json LastByteBrew() const {
        const auto calls = Calls("ByteBrew.NewCustomEvent");
        // A null value stands for "nothing sent". It keeps back() off an empty list and dumps as
        // "null", so a missing event shows as a plain mismatch.
        return calls.empty() ? Json() : calls.back()["params"];
    }
    // An expected handler call as ByteBrew receives it: every value as text, by name.
    static Json AsByteBrew(const Json& expected) {
        // Filled by name in the order texts, longs, doubles. A repeated name keeps its first place
        // and takes the later value, as the ByteBrew handler does.
        Json parameters = Json::object();
        for (const char* list : {"stringParams", "longParams", "doubleParams"}) {
            // Expected() leaves doubleParams null, so that list is passed over. The key itself
            // must exist, because reading a missing key from a const JSON object is undefined.
            if (expected[list].is_null()) continue;
            for (const auto& p : expected[list]) {
                const std::string name = p["Name"].get<std::string>();
                // Text is taken out as it is because dump() would add quotation marks around it.
                // Numbers do go through dump(), so 7 becomes "7".
                parameters[name] = p["Value"].is_string() ? p["Value"].get<std::string>() : p["Value"].dump();
            }
        }
        return {{"name", expected["eventName"]}, {"parameters", parameters}};
    }
    // The last custom event that reached Firebase: {"name", "parameters"}.
    Json LastFirebaseCustom() const {
        Json last;
        // Walks through all events and keeps overwriting `last`, leaving the newest custom one.
        // Built-in names such as level_start are ignored, and without a custom event the result
        // stays null.
        for (const auto& e : ashgrove_test::FirebaseEvents(In(pa::kJournalFileName)))
            if (!ashgrove_test::IsBuiltInFirebaseEvent(e.name)) last = Json{{"name", e.name}, {"parameters", e.parameters}};
        return last;
    }
    // An expected custom event as Firebase gets it: texts with a value, then whole numbers.
    static Json AsFirebase(const Json& expected) {
        Json parameters = Json::object();
        // Firebase doesn't get empty texts: a TryEndReason of "" is missing there, while ByteBrew
        // receives it as an empty string.
        for (const auto& p : expected["stringParams"])
            if (!p["Value"].get<std::string>().empty()) parameters[p["Name"].get<std::string>()] = p["Value"];
        // Whole numbers stay numbers here, unlike the text that ByteBrew gets. Doubles aren't
        // converted, so this fits expected events whose doubleParams is null, as Expected() makes
        // them.
        for (const auto& p : expected["longParams"]) parameters[p["Name"].get<std::string>()] = p["Value"];
        return {{"name", expected["eventName"]}, {"parameters", parameters}};
    }
    // Builds the neutral form that the two converters read. The lists keep the order given, which
    // becomes the parameter order that the comparison insists on.
    static Json Expected(const std::string& name, const Texts& texts, const Longs& longs) {
        // Created as arrays so that an event without texts or longs has an empty list there and
        // not null.
        Json t = Json::array(), l = Json::array();
        for (const auto& [k, v] : texts) t.push_back({{"Name", k}, {"Value", v}});
        for (const auto& [k, v] : longs) l.push_back({{"Name", k}, {"Value", v}});
        return {{"eventName", name}, {"stringParams", t}, {"longParams", l}, {"doubleParams", nullptr}};
    }
};

TEST_F(AnalyticsEventsTest, CustomEventsCarryTheirNamesAndParametersInOrder) {
    // Shared by the four enter events, which differ in name and in the visit counter appended
    // last: 24 for the shop, 22 for skins, 23 for the ranking and 25 for snacks.
    const Longs enterBase = {{"StageLevel", 7}, {"TotalPlaytime", 12}, {"CurrentStageAttemptCount", 5}};
    auto enter = [&](int64_t visits) {
        Longs l = enterBase;
        l.emplace_back("VisitCount", visits);
        return l;
    };
    // Common part of the Try_End cases. TryEndLevel is 31 from the PlayerLevel source installed
    // below, while EventTryEndLevel is 21 from the records.
    const Longs tryEndBase = {{"StageLevel", 7},
                              {"CurrentStageAttemptCount", 5},
                              {"TotalStageAttemptCount", 11},
                              {"TryPlaytime", 8},
                              {"StagePlaytime", 63},
                              {"TotalPlaytime", 12},
                              {"TryEndLevel", 31},
                              {"CurrentStageISWatchCount", 15},
                              {"TotalIsWatchCount", 16},
                              {"CurrentStageRVWatchCount", 13},
                              {"TotalRVWatchCount", 14},
                              {"EventAttemptCount", 17},
                              {"TotalEventAttemptCount", 18},
                              {"EventTryPlayTime", 19},
                              {"TotalEventPlaytime", 200},
                              {"EventTryEndLevel", 21}};
    // An absent optional means that the parameter isn't sent at all, which differs from sending 0.
    // The mission count goes before the clear check.
    auto tryEnd = [&](std::optional<int64_t> clearMission, std::optional<int64_t> clearCheck) {
        Longs l = tryEndBase;
        if (clearMission) l.emplace_back("ClearMission", *clearMission);
        // Clear gives 1, death by boss or enemy gives 0, and a reason outside those, such as the
        // value 7 below, leaves the parameter out.
        if (clearCheck) l.emplace_back("ClearCheck", *clearCheck);
        return l;
    };

    struct Case {
        const char* name;
        std::function<void()> send;
        // Completed quests of the live event, or nothing when no event is live. Zero counts as
        // live: the case with 0 expects ClearMission 0, the case with 3 expects 3, and the others
        // expect no such parameter.
        std::optional<int32_t> liveEventQuests;
        Json expected;
    } cases[] = {
        {"stage start",
         [] { AnalyticsHelper::SendCustomEventStart(); },
         {},
         Expected("Stage_Start", {},
                  {{"StageLevel", 7},
                   {"LevelUpgrade", 2},
                   {"SpeedUpgrade", 3},
                   {"MagnetUpgrade", 4},
                   {"ReserveCoins", 1234}})},
        {"shop", [] { AnalyticsHelper::SendCustomEventShopEnter(); }, {}, Expected("ShopEnter", {}, enter(24))},
        {"skin shop",
         [] { AnalyticsHelper::SendCustomEventSkinShopEnter(); },
         {},
         Expected("SkinShopEnter", {}, enter(22))},
        {"ranking",
         [] { AnalyticsHelper::SendCustomEventWorldRankingEnter(); },
         {},
         Expected("RankingEnter", {}, enter(23))},
        {"snack enter",
         [] { AnalyticsHelper::SendCustomEventSnackEventEnter(); },
         {},
         Expected("SnackEventEnter", {}, enter(25))},
        {"skin status",
         [] { AnalyticsHelper::SendCustomEventSkinStatus("skin_104"); },
         {},
         Expected("SkinSTATUS", {{"SkinGainedID", "skin_104"}},
                  {{"StageLevel", 7},
                   {"CurrentStageAttemptCount", 5},
                   {"TotalStageAttemptCount", 11},
                   {"TryPlaytime", 8},
                   {"StagePlaytime", 63},
                   {"TotalPlaytime", 12},
                   {"TotalEventAttemptCount", 18},
                   {"EventTryPlayTime", 19},
                   {"TotalEventPlaytime", 200},
                   {"EventTryEndLevel", 21}})},
        {"onboarding popup closed",
         [] { AnalyticsHelper::SendCustomEventCloseEventOnboardingPopup(true); },
         {},
         Expected("Event_1st_popupSTATUS", {}, {{"clickSTATUS", 1}})},
        {"snack exit",
         [] { AnalyticsHelper::SendCustomEventSnackEventExit(false); },
         {},
         Expected("SnackEventExit", {},
                  {{"StageLevel", 7},
                   {"VisitCount", 25},
                   {"CurrentStageAttemptCount", 5},
                   {"TotalStageAttemptCount", 11},
                   {"TotalEventAttempCount", 18},
                   {"clickSTATUS", 0}})},
        {"involuntary popup closed",
         [] { AnalyticsHelper::SendCustomEventInvoluntaryEventPopupClose(true); },
         {},
         Expected("Event_popup_STATUS", {}, {{"popupCount", 18}, {"clickSTATUS", 1}})},
        {"try end: clear",
         [] { AnalyticsHelper::SendCustomEventTryEnd(TestMode::Main, EndReasonType::Clear); },
         {},
         Expected("Try_End", {{"EventID", "Main"}, {"TryEndReason", "StageClear-스테이지 클리어"}},
                  tryEnd(std::nullopt, 1))},
        {"try end: boss",
         [] { AnalyticsHelper::SendCustomEventTryEnd(TestMode::Main, EndReasonType::KilledByBoss); },
         {},
         Expected("Try_End", {{"EventID", "Main"}, {"TryEndReason", "BossFail-보스에게 사망"}},
                  tryEnd(std::nullopt, 0))},
        {"try end: enemy, event live",
         [] { AnalyticsHelper::SendCustomEventTryEnd(TestMode::Main, EndReasonType::KilledByEnemy); }, 3,
         Expected("Try_End", {{"EventID", "Main"}, {"TryEndReason", "StageFail-스테이지 중 사망"}}, tryEnd(3, 0))},
        {"try end: event mode, other reason",
         [] { AnalyticsHelper::SendCustomEventTryEnd(TestMode::Snack, static_cast<EndReasonType>(7)); }, 0,
         Expected("Try_End", {{"EventID", "Snack"}, {"TryEndReason", ""}}, tryEnd(0, std::nullopt))},
        {"try end status",
         [] { AnalyticsHelper::SendCustomEventTryEnd2(TestMode::Snack); },
         {},
         Expected("Try_End_STATUS", {},
                  {{"StageLevel", 7},
                   {"CurrentStageAttemptCount", 5},
                   {"TotalStageAttemptCount", 11},
                   {"LevelUpgrade", 2},
                   {"SpeedUpgrade", 3},
                   {"MagnetUpgrade", 4},
                   {"TryReserveCoins", 32},
                   {"StageReviveAttempts", 1},
                   {"TotalReviveAttempts", 6},
                   {"TryReviveAttempt", 1}})},
        {"stage clear",
         [] { AnalyticsHelper::SendCustomEventStageClear(); },
         {},
         Expected("Stage_Clear", {},
                  {{"StageLevel", 7},
                   {"CurrentStageAttemptCount", 5},
                   {"TotalStageAttemptCount", 11},
                   {"StagePlaytime", 63},
                   {"TotalPlaytime", 12},
                   {"CurrentStageISWatchCount", 15},
                   {"TotalIsWatchCount", 16},
                   {"CurrentStageRVWatchCount", 13},
                   {"TotalRVWatchCount", 14}})},
        {"stage clear status",
         [] { AnalyticsHelper::SendCustomEventStageClear2(); },
         {},
         Expected("Stage_Clear_STATUS", {},
                  {{"StageLevel", 7},
                   {"ClearLevel", 31},
                   {"ClearReserveCoins", 1234},
                   {"LevelUpgrade", 2},
                   {"SpeedUpgrade", 3},
                   {"MagnetUpgrade", 4},
                   {"StageReviveAttempts", 1},
                   {"TotalReviveAttempts", 6},
                   {"TryReviveAttempt", 1}})},
    };
    // The values 31 and 32 occur in none of the records, so a level or coin count taken from the
    // wrong place shows. TryReserveCoins is the earned 32, while ClearReserveCoins is the user's
    // 1234.
    AnalyticsHelper::Sources.PlayerLevel = [] { return 31; };
    AnalyticsHelper::Sources.PlayerEarnedCoin = [] { return 32; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied so that the function below owns its value. The source stays installed until the
        // next case or TearDown(), by when a reference to `c` would no longer be valid.
        const auto quests = c.liveEventQuests;
        AnalyticsHelper::Sources.LiveEventCompletedQuestCount = [quests] { return quests; };
        c.send();
        // Compared as text because that also checks parameter order and tells 7 from "7" and from
        // 7.0.
        EXPECT_EQ(LastFirebaseCustom().dump(), AsFirebase(c.expected).dump());
        EXPECT_EQ(LastByteBrew().dump(), AsByteBrew(c.expected).dump());
    }
}

TEST_F(AnalyticsEventsTest, MatchValuesReadZeroAndNoEventIsLiveWithoutTheirSources) {
    // SetUp() left the sources empty, so this send has no level to ask for and no live event. The
    // mode is given by name here instead of as an enumeration value.
    AnalyticsHelper::SendCustomEventTryEnd("Main", EndReasonType::Clear);
    const Json params = LastFirebaseCustom()["parameters"];
    // Must be fatal: the next line reads the key from a const object, where a missing key is
    // undefined. It also catches the case where no custom event was sent and `params` is null.
    ASSERT_TRUE(params.contains("TryEndLevel"));
    EXPECT_EQ(params["TryEndLevel"], 0);
    EXPECT_FALSE(params.contains("ClearMission"));
}

TEST_F(AnalyticsEventsTest, StageEventsReportTheStageOfTheProgressRecord) {
    // Start and clear are sent once, and the same two calls are then looked up service by service.
    AnalyticsHelper::SendStageEventStart();
    AnalyticsHelper::SendStageEventClear();
    // GameAnalytics takes the stage as its progression; stage 7 lies past the stage funnel.
    std::vector<std::string> progression;
    for (const auto& j : Calls("NewProgressionEvent")) progression.push_back(j["params"].dump());
    // Clearing through the helper passes no score of its own, so GameAnalytics gets the number 0
    // and ByteBrew, further down, the text "0".
    EXPECT_EQ(progression, (std::vector<std::string>{R"({"status":"Start","progression01":"stage_7"})",
                                                     R"({"status":"Complete","progression01":"stage_7","score":0})"}));
    EXPECT_TRUE(Calls("NewDesignEvent").empty());
    const auto byteBrewProgression = Calls("ByteBrew.NewProgressionEvent");
    // Fatal, because the lines below index the first two entries.
    ASSERT_EQ(byteBrewProgression.size(), 2u);
    EXPECT_EQ(byteBrewProgression[0]["params"].dump(), R"({"type":"Started","environment":"world_0","stage":"stage_7"})");
    EXPECT_EQ(byteBrewProgression[1]["params"].dump(),
              R"({"type":"Completed","environment":"world_0","stage":"stage_7","value":"0"})");

    std::vector<std::string> firebase;
    // Picks out the two level events, so that other Firebase events in the journal don't disturb
    // the count.
    for (const auto& e : ashgrove_test::FirebaseEvents(In(pa::kJournalFileName)))
        if (e.name == "level_start" || e.name == "level_end") firebase.push_back(e.name + " " + e.parameters.dump());
    ASSERT_EQ(firebase.size(), 2u);
    // Firebase gets the stage padded to three digits, stage_007, where GameAnalytics and ByteBrew
    // get stage_7.
    EXPECT_EQ(firebase[0], R"(level_start {"stage_id":"stage_007"})");
    // Tests that the text begins this way: rfind() from position 0 can match just at the start.
    // The text stops before the timespent value, which is left open.
    EXPECT_EQ(firebase[1].rfind(R"(level_end {"success":1,"fail":0,"stage_id":"stage_007","timespent":)", 0), 0u);
    // The facade's first start sends the first open; the shipped attribution settings mark
    // clearing stage 7, not starting it.
    EXPECT_EQ(ashgrove_test::AdjustTokens(In(pa::kJournalFileName)),
              (std::vector<std::string>{"tok_first_open", "tok_level_7_end"}));

    // Sources are read at the call: after the stage advanced, the clear events carry the new one.
    UserData::Stage = 8;
    // A zero count has to be sent as 0 and not left out, which the last check of this test
    // confirms.
    UserData::CurrentStageAttemptCount = 0;
    AnalyticsHelper::SendCustomEventStageClear();
    const Json params = LastFirebaseCustom()["parameters"];
    // Guarantees the two entries that begin() and std::next() look at below.
    ASSERT_GE(params.size(), 2u);
    EXPECT_EQ(params.begin().key(), "StageLevel");
    EXPECT_EQ(params["StageLevel"], 8);
    EXPECT_EQ(std::next(params.begin()).key(), "CurrentStageAttemptCount");
    EXPECT_EQ(params["CurrentStageAttemptCount"], 0);
}

TEST_F(AnalyticsEventsTest, DesignEventIsTheModeAndSubCategoryNames) {
    struct Case {
        std::function<void()> send;
        const char* byteBrew;  // named after the mode; the call counter goes by the event name
    } cases[] = {
        {[] { AnalyticsHelper::SendDesignEvent(TestMode::Snack, SubCategory::RVVC); },
         R"({"name":"Snack","parameters":{"call_cnt":"0","category_main":"Snack","event_name":"RVVC"}})"},
        {[] { AnalyticsHelper::SendDesignEvent(TestMode::Main, SubCategory::ISVC); },
         R"({"name":"Main","parameters":{"call_cnt":"0","category_main":"Main","event_name":"ISVC"}})"},
        {[] { AnalyticsHelper::SendDesignEvent("Christmas", SubCategory::PC); },
         R"({"name":"Christmas","parameters":{"call_cnt":"0","category_main":"Christmas","event_name":"PC"}})"},
        {[] { AnalyticsHelper::SendDesignEvent(UnnamedMode::A, SubCategory::PC); },
         R"({"name":"4","parameters":{"call_cnt":"1","category_main":"4","event_name":"PC"}})"},
    };
    // All cases are sent before anything is read, and their order matters: Christmas uses PC first
    // and gets call_cnt 0, so the unnamed mode, second to use PC, gets 1.
    for (const auto& c : cases) c.send();
    // GameAnalytics takes them as "category:eventName".
    std::vector<std::string> ids;
    for (const auto& j : Calls("NewDesignEvent")) ids.push_back(j["params"]["eventId"]);
    // The enumeration value, the plain text "Christmas" and the unnamed value 4 all end up in the
    // same "category:eventName" form, in the order sent.
    EXPECT_EQ(ids, (std::vector<std::string>{"Snack:RVVC", "Main:ISVC", "Christmas:PC", "4:PC"}));
    const auto byteBrew = Calls("ByteBrew.NewCustomEvent");
    // Fatal, so that the loop can't index beyond `cases` when more events arrive than were
    // expected.
    ASSERT_EQ(byteBrew.size(), std::size(cases));
    for (size_t i = 0; i < byteBrew.size(); ++i) EXPECT_EQ(byteBrew[i]["params"].dump(), cases[i].byteBrew);
}

TEST_F(AnalyticsEventsTest, PlayTimesAreWholeSecondsTowardZero) {
    // Fractions are cut toward zero, so -3.7 gives -3 and not -4. A finite value beyond the 64-bit
    // range, such as 1e20, is held at INT64_MAX, while NaN and infinity have no whole part and
    // give 0.
    struct Case {
        float seconds;
        int64_t whole;
    } cases[] = {{12.9f, 12}, {0.99f, 0}, {59.999f, 59}, {-3.7f, -3}, {1e20f, INT64_MAX}, {NAN, 0}, {INFINITY, 0}};
    for (const auto& c : cases) EXPECT_EQ(AnalyticsHelper::WholeSeconds(c.seconds), c.whole) << c.seconds;
}

TEST_F(AnalyticsEventsTest, DefaultInterstitialPlacementName) {
    using Korvane::Core::AnalyticsString;
    // The text is the enumerator's own spelling, including its case, as "ThemeAdCo" shows.
    // Renaming an enumerator would therefore change the placement name.
    EXPECT_EQ(AnalyticsString::ToString(AnalyticsString::FB_Placement::levelend), "levelend");
    EXPECT_EQ(AnalyticsString::ToString(AnalyticsString::FB_Placement::app_start), "app_start");
    EXPECT_EQ(AnalyticsString::ToString(AnalyticsString::AD_Placement::ThemeAdCo), "ThemeAdCo");
}

}  // namespace

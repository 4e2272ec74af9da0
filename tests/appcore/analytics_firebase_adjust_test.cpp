// The Firebase and attribution handlers: what each analytics report turns into at the services.
#include <filesystem>
#include <fstream>

#include "FirebaseJournal.h"
#include "SaveFolderFixture.h"
#include "appcore/AnalyticsV2/AdjustEventSettings.h"
#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/AnalyticsV2/DebugLogger.h"
#include "appcore/AnalyticsV2/Handlers/AdsEventHandlers_Firebase.h"
#include "appcore/AnalyticsV2/Util.h"
#include "appcore/Core/AdjustEvents.h"
#include "appcore/Core/App.h"
#include "appcore/Core/User.h"
#include "engine/resources/Resources.h"
#include "platform/analytics/AnalyticsPlatform.h"

using namespace Korvane::Core::AnalyticsV2;
using Json = nlohmann::ordered_json;
namespace pa = platform::analytics;
using S = AdjustEventSettings;

namespace {

// Settings asset that SetUp installs for each test, built around edge cases. App appears twice so
// that the order of entries matters, Shop and the end of level 5 have an entry with an empty
// token, and level 4 has the Unknown action. The banner entry asks for a first impression, so a
// counted banner would show up as banner1 in a token list.
constexpr const char* kMilestones = R"({"type": "Korvane::Core::AnalyticsV2::AdjustEventSettings", "fields": {
  "_firstOpenEventInfos": [
    {"FirstOpenStyleEnum": "App", "EventToken": "fo_old"},
    {"FirstOpenStyleEnum": "Shop", "EventToken": ""},
    {"FirstOpenStyleEnum": "App", "EventToken": "fo_new"}],
  "_specificValueEventInfos": [
    {"ValueStyleEnum": "Level", "ActionStyleEnum": "Start", "Value": 2, "EventToken": "lv2_start"},
    {"ValueStyleEnum": "Level", "ActionStyleEnum": "End", "Value": 2, "EventToken": "lv2_end"},
    {"ValueStyleEnum": "Level", "ActionStyleEnum": "Start", "Value": 3, "EventToken": "lv3_start"},
    {"ValueStyleEnum": "Level", "ActionStyleEnum": "Unknown", "Value": 4, "EventToken": "never"},
    {"ValueStyleEnum": "Level", "ActionStyleEnum": "End", "Value": 5, "EventToken": ""},
    {"ValueStyleEnum": "AdImpression_All", "ActionStyleEnum": "Allways", "Value": 1, "EventToken": "imp1"},
    {"ValueStyleEnum": "AdImpression_All", "ActionStyleEnum": "Allways", "Value": 3, "EventToken": "imp3"},
    {"ValueStyleEnum": "AdImpression_All", "ActionStyleEnum": "Allways", "Value": 5, "EventToken": "imp5"},
    {"ValueStyleEnum": "AdImpression_Interstitial", "ActionStyleEnum": "Allways", "Value": 2, "EventToken": "is2"},
    {"ValueStyleEnum": "AdImpression_RewardedVideo", "ActionStyleEnum": "Allways", "Value": 1, "EventToken": "rv1"},
    {"ValueStyleEnum": "AdImpression_Banner", "ActionStyleEnum": "Allways", "Value": 1, "EventToken": "banner1"}]
}})";

// Runs the handlers against real files in the save folder: the calls go through AnalyticsSender,
// and the helpers read back what the services wrote to the journal. The sender, the settings, the
// user record and the readiness flags are static, so SetUp and TearDown both put them in a known
// state.
class FirebaseAdjustTest : public ashgrove_test::SaveFolderFixture {
protected:
    void SetUp() override {
        SaveFolderFixture::SetUp();
        AnalyticsSender::Reset();
        // Taken out so that the token lists checked below hold just the tokens a test causes
        // itself. The first-open test puts the default back before its own Init.
        AnalyticsSender::FirstOpenToken = nullptr;
        pa::ResetReadiness();
        DebugLogger::SetEnabledOverride(true);
        // Comes after the base SetUp because the settings file is written below the fixture's dir.
        UseAttributionSettings(kMilestones);
        for (auto s : {pa::Service::GameAnalytics, pa::Service::Firebase, pa::Service::Adjust, pa::Service::ByteBrew})
            pa::SetReady(s, true);
        // The Firebase handlers look at this flag as well as at the service's readiness: the tests
        // below clear it while the service stays ready, and the events stop.
        Korvane::Core::App::SetIsInitedFirebase(true);
        // Release before Init makes the user record start over, so impression counts held in
        // memory by an earlier test do not shift the milestones of this one.
        Korvane::Core::User::Release();
        Korvane::Core::User::Init();
    }
    void TearDown() override {
        AnalyticsSender::Reset();
        // The default goes back because this pointer outlives the fixture, and a later test in the
        // same program would otherwise run without it.
        AnalyticsSender::FirstOpenToken = &AnalyticsSender::DefaultFirstOpenToken;
        pa::ResetReadiness();
        Korvane::Core::App::SetIsInitedFirebase(false);
        Korvane::Core::User::Release();
        DebugLogger::SetEnabledOverride(std::nullopt);
        // The path, the loaded resources and the settings singleton are put back together; leaving
        // one behind would let the next test read this test's settings. The base TearDown comes
        // last, after the code that used the folder has let go of its state.
        engine::Paths::SetResourcePath("");
        engine::Resources::UnloadAll();
        S::Release();
        SaveFolderFixture::TearDown();
    }

    // A resource folder holding only the given attribution settings (none when empty).
    void UseAttributionSettings(const std::string& text) {
        const auto res = dir / "res";
        std::filesystem::create_directories(res / "Korvane");
        // Removed first so that an empty text really means no asset, even when an earlier call,
        // such as the one in SetUp, has written the file.
        std::filesystem::remove(res / "Korvane/AdjustEventSettings.json");
        // The stream is a temporary, closed at the end of the statement, so the text is fully on
        // disk before the path below is set.
        if (!text.empty()) std::ofstream(res / "Korvane/AdjustEventSettings.json") << text;
        engine::Paths::SetResourcePath(res.string());
        // Two layers keep the old content, the loaded resources and the settings singleton. Both
        // are dropped so that the next question reads the new file.
        engine::Resources::UnloadAll();
        S::Release();
    }

    // Reads the whole journal at each call, so results add up over a test. Later checks therefore
    // compare the last entry or the total, not only the new events.
    std::vector<ashgrove_test::FirebaseEvent> Firebase() const {
        return ashgrove_test::FirebaseEvents(In(pa::kJournalFileName));
    }
    // "name {parameters}" of every Firebase event.
    std::vector<std::string> FirebaseTexts() const {
        std::vector<std::string> out;
        // The dump keeps the order in which the parameters were written, so the expected strings
        // fix that order as well as the values.
        for (const auto& e : Firebase()) out.push_back(e.name + " " + e.parameters.dump());
        return out;
    }
    std::vector<std::string> Tokens() const { return ashgrove_test::AdjustTokens(In(pa::kJournalFileName)); }
    std::vector<Json> AdRevenues() const {
        std::vector<Json> out;
        // The attribution service gets milestone tokens and ad revenue through the same journal;
        // the call name keeps the revenue records apart.
        for (const auto& j : ashgrove_test::JournalLines(In(pa::kJournalFileName)))
            if (j["service"] == "Adjust" && j["call"] == "trackAdRevenue") out.push_back(j["params"]);
        return out;
    }
};

// --- attribution event settings ---------------------------------------------------------------

TEST_F(FirebaseAdjustTest, MilestoneLookups) {
    using V = S::ESpecificValueStyle;
    using A = S::ESpecificActionStyle;
    // One question and its full answer: the return value and the token left in the output
    // argument, which is checked for a miss too.
    struct Case {
        V value;
        A action;
        int n;
        bool found;
        const char* token;
    } cases[] = {
        {V::Level, A::Start, 2, true, "lv2_start"},
        {V::Level, A::End, 2, true, "lv2_end"},  // start and end of a stage are distinct
        {V::Level, A::Start, 4, false, ""},      // the entry with an Unknown action is left out
        {V::Level, A::End, 5, true, ""},         // found, but empty
        {V::AdImpression_All, A::Allways, 4, false, ""},
        {V::AdImpression_All, A::Allways, 5, true, "imp5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(S::MilestoneKey(c.value, c.action, c.n));
        // A value the lookup has to overwrite. For (Level, Start, 4) the result is false and the
        // token becomes empty, so a caller does not keep the text of an earlier lookup.
        std::string token = "stale";
        EXPECT_EQ(S::TryGetSpecificEventToken(c.value, c.action, c.n, token), c.found);
        EXPECT_EQ(token, c.token);
    }
    // The key joins the numbers of both enumerators and the milestone with underscores: Level is
    // 10, End is 2, and the milestone is 3. Renumbering an enumerator changes the keys.
    EXPECT_EQ(S::MilestoneKey(V::Level, A::End, 3), "10_2_3");

    std::string token;
    EXPECT_TRUE(S::TryGetFirstOpenEventToken(S::EFirstOpenStyle::App, token));
    EXPECT_EQ(token, "fo_new");  // the later entry of a style wins
    // An entry with an empty token still counts as found, so callers have to test the token as
    // well as the result.
    EXPECT_TRUE(S::TryGetFirstOpenEventToken(S::EFirstOpenStyle::Shop, token));
    EXPECT_EQ(token, "");
    // This style has no entry at all, which is the difference from Shop above.
    EXPECT_FALSE(S::TryGetFirstOpenEventToken(S::EFirstOpenStyle::Shop_RewardedVideo, token));
    // Repeated calls give the same object, until Release or a change of asset.
    EXPECT_EQ(S::Instance(), S::Instance());

    // Without the asset every question is "not found", and nothing is sent.
    UseAttributionSettings("");
    token = "stale";
    EXPECT_EQ(S::Instance(), nullptr);
    EXPECT_FALSE(S::TryGetSpecificEventToken(V::Level, A::Start, 2, token));
    EXPECT_EQ(token, "");
    // Both calls would send a token with the first asset: lv2_start for the stage and imp1 for the
    // first counted impression. An empty list shows that missing settings silence them.
    AnalyticsSender::StageEvent().StartStage(2);
    AnalyticsSender::AdsInterstitialEvent().Show("p");
    EXPECT_TRUE(Tokens().empty());
}

TEST_F(FirebaseAdjustTest, OlderTokenAssetAndItsImpressionTable) {
    using Korvane::Core::AdjustEvents;
    // SetUp does not touch this older asset or the table built from it, so the test drops both
    // here and again at its end.
    AdjustEvents::Release();
    Util::Reset();
    // Missing at first: no asset and an empty table, both asked again later.
    EXPECT_EQ(AdjustEvents::singleton(), nullptr);
    EXPECT_TRUE(Util::ImpressionTokenSet().empty());
    // The folder already exists because SetUp wrote the attribution settings there; an output
    // stream does not create folders.
    std::ofstream(dir / "res" / "Korvane" / "AdjustEvents.json")
        << R"({"type": "Korvane::Core::AdjustEvents", "fields": {
             "first_open": "fo", "ad_impression_1": "i1", "ad_impression_100": "i100"}})";
    // Only the loaded resources are dropped, not the table or the asset's own singleton. That both
    // are filled afterwards shows that an empty answer is not kept.
    engine::Resources::UnloadAll();
    ASSERT_NE(AdjustEvents::singleton(), nullptr);
    EXPECT_EQ(AdjustEvents::singleton()->first_open, "fo");
    const auto& table = Util::ImpressionTokenSet();
    std::vector<int32_t> counts;
    // The thirteen counts are fixed by the table and come out in rising order, although the asset
    // names a token for just two of them.
    for (const auto& [n, token] : table) counts.push_back(n);
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 3, 5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(table.at(1), "i1");
    EXPECT_EQ(table.at(100), "i100");
    EXPECT_EQ(table.at(3), "");  // a field the asset leaves out

    // The shipped asset names every field the game's type has.
    AdjustEvents::Release();
    Util::Reset();
    // An empty path leads back to the shipped resources, away from the folder this fixture made.
    engine::Paths::SetResourcePath("");
    engine::Resources::UnloadAll();
    const AdjustEvents* shipped = AdjustEvents::singleton();
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(shipped->first_open, "tok_first_open");
    EXPECT_EQ(shipped->level_150_end, "tok_level_150_end");
    EXPECT_EQ(shipped->first_shop_ad_reward, "tok_first_shop_ad_reward");
    // Each shipped token spells its own count, so a field tied to the wrong number would show: 30
    // has to give tok_ad_impression_30.
    for (const auto& [n, token] : Util::ImpressionTokenSet())
        EXPECT_EQ(token, "tok_ad_impression_" + std::to_string(n));
    AdjustEvents::Release();
    Util::Reset();
}

TEST_F(FirebaseAdjustTest, FirstOpenTokenComesFromTheAttributionSettings) {
    AnalyticsSender::FirstOpenToken = &AnalyticsSender::DefaultFirstOpenToken;
    AnalyticsSender::Init();
    // Reset clears the sender but leaves the user record alone, so the second Init shows that the
    // first-open token is not tied to the life of the sender. The one token is fo_new, the later
    // of the two App entries.
    AnalyticsSender::Reset();
    AnalyticsSender::Init();  // once per install
    EXPECT_EQ(Tokens(), std::vector<std::string>{"fo_new"});
}

// --- Firebase ----------------------------------------------------------------------------------

TEST_F(FirebaseAdjustTest, StageEventsAndTheTimeSpent) {
    auto& stage = AnalyticsSender::StageEvent();
    stage.StartStage(5);
    // The test clock moves by hand, so the time spent is exact: 12.5 seconds between start and end
    // give a timespent of 12.5.
    engine::Clock::Advance(12.5);
    stage.CompleteStage(5, 0);
    // The time is added only when the ended stage is the one last started. Stage 6 was not
    // started, so its event goes out without timespent, while the failed stage 5 after it still
    // has 12.5.
    stage.CompleteStage(6, 0);  // not the stage last started
    stage.FailStage(5);         // the start is kept after an end
    EXPECT_EQ(FirebaseTexts(),
              (std::vector<std::string>{R"(level_start {"stage_id":"stage_005"})",
                                        R"(level_end {"success":1,"fail":0,"stage_id":"stage_005","timespent":12.5})",
                                        R"(level_end {"success":1,"fail":0,"stage_id":"stage_006"})",
                                        R"(level_end {"success":0,"fail":1,"stage_id":"stage_005","timespent":12.5})"}));

    // A start while Firebase is not ready sends nothing but still starts the clock.
    Korvane::Core::App::SetIsInitedFirebase(false);
    stage.StartStage("zone", 1, "bonus", 1234, "hard");
    Korvane::Core::App::SetIsInitedFirebase(true);
    // One second after the unsent start the end reports timespent 1.0, so the start was
    // remembered. The stage number 1234 also shows that three digits are the least width, not a
    // cut.
    engine::Clock::Advance(1);
    stage.CompleteStage("zone", 1, "bonus", 1234, "hard", 9);
    EXPECT_EQ(FirebaseTexts().back(),
              R"(level_end {"success":1,"fail":0,"world_id":"zone_001","stage_id":"bonus_1234","stage_state":"hard","timespent":1.0})");
}

TEST_F(FirebaseAdjustTest, StageFormsNameWorldStageAndState) {
    auto& stage = AnalyticsSender::StageEvent();
    // The purely numeric forms use the words world and stage, so (2, 7) has the same shape as the
    // typed form with these two words. Other words, such as zone and room, replace them in the
    // ids.
    stage.StartStage(2, 7);
    stage.StartStage(2, 7, "boss");
    stage.StartStage("world", 3, "stage", 12);
    stage.StartStage("zone", 1, "room", 1, "night");
    std::vector<std::string> starts;
    for (const auto& e : Firebase()) starts.push_back(e.parameters.dump());
    EXPECT_EQ(starts, (std::vector<std::string>{
                          R"({"world_id":"world_002","stage_id":"stage_007"})",
                          R"({"world_id":"world_002","stage_id":"stage_007","stage_state":"boss"})",
                          R"({"world_id":"world_003","stage_id":"stage_012"})",
                          R"({"world_id":"zone_001","stage_id":"room_001","stage_state":"night"})",
                      }));
}

TEST_F(FirebaseAdjustTest, CustomResourceAndNotificationParameters) {
    // The property ends up behind the event's own parameters in each of the five events below,
    // including the one sent without any parameters.
    AnalyticsSender::AddUserProperty("cohort", std::string("b"));
    // The empty text is left out of the custom event, while the zero in the next table stays. The
    // resource events below keep their empty texts.
    const CustomEventStringParams texts = {{"EventID", "Main"}, {"Empty", ""}};
    // The shift gives 1099511627776, which does not fit 32 bits, so a narrowing on the way to the
    // journal would be seen.
    const CustomEventLongParams longs = {{"Zero", 0}, {"Big", int64_t{1} << 40}};
    const CustomEventDoubleParams doubles = {{"Ratio", 0.25}, {"Whole", 2.0}};
    // The parameters follow the order texts, longs, doubles, whatever their names are.
    AnalyticsSender::CustomEvent().Send("Try_End", &texts, &longs, &doubles);
    AnalyticsSender::CustomEvent().Send("ADFN_ISC_S");
    // Sink becomes spend_virtual_currency and Source becomes earn_virtual_currency, with the
    // amount as value.
    AnalyticsSender::ResourceEvent().Sink("", 10, "", "");
    AnalyticsSender::ResourceEvent().Source("coin", 5, "shop", "pack");
    AnalyticsSender::MobileNotificationEvent().Send("open", "daily");
    EXPECT_EQ(FirebaseTexts(),
              (std::vector<std::string>{
                  R"(Try_End {"EventID":"Main","Zero":0,"Big":1099511627776,"Ratio":0.25,"Whole":2.0,"cohort":"b"})",
                  R"(ADFN_ISC_S {"cohort":"b"})",
                  R"(spend_virtual_currency {"virtual_currency_name":"","value":10,"placement":"","item_name":"","cohort":"b"})",
                  R"(earn_virtual_currency {"virtual_currency_name":"coin","value":5,"placement":"shop","item_name":"pack","cohort":"b"})",
                  R"(notification {"action":"open","placement":"daily","cohort":"b"})"}));
    EXPECT_TRUE(Logged("[Korvane.AnalyticsV2.CustomEventHandler_Firebase.TryAppend] name: Ratio,  value: 0.25"));

    // Not ready: nothing is sent, and the custom handler says why.
    Korvane::Core::App::SetIsInitedFirebase(false);
    AnalyticsSender::CustomEvent().Send("late");
    AnalyticsSender::ResourceEvent().Sink("coin", 1, "", "");
    AnalyticsSender::MobileNotificationEvent().Send("open", "daily");
    // The journal still holds the five events from above, so none of the three late calls added
    // one.
    EXPECT_EQ(FirebaseTexts().size(), 5u);
    EXPECT_TRUE(Logged(
        "[Korvane.AnalyticsV2.CustomEventHandler_Firebase.SendCustomEvent] Stop. not inited firebase. eventName: late"));
}

TEST_F(FirebaseAdjustTest, AdStepsFailuresAndRevenue) {
    auto& is = AnalyticsSender::AdsInterstitialEvent();
    auto& rv = AnalyticsSender::AdsRewardedVideoEvent();
    is.Show("levelend");
    rv.Complete("Boost_Coins");
    // The failure carries no is_first, and its code is written as text: 0 becomes "0" instead of
    // being dropped.
    is.FailedToShow("levelend", EErrorFromType::Unknown, 0);
    // One call feeds two services: Firebase gets ad_impression, with the amount in both value and
    // revenue, and the attribution service gets a revenue record.
    rv.RevenuePaid("rv-unit-1234", RevenuePaidInfo("Net", "rv-unit-1234", "Boost_Coins", "rewarded", 0.0015));
    EXPECT_EQ(FirebaseTexts(),
              (std::vector<std::string>{
                  R"(ad_interstitial {"action":"show","placement":"levelend","is_first":1})",
                  R"(ad_rewarded {"action":"complete","placement":"Boost_Coins","is_first":1})",
                  R"(ad_interstitial {"action":"fail_show","placement":"levelend","fail_platform":"Unknown","fail_code":"0"})",
                  R"(ad_impression {"ad_platform":"applovin","ad_source":"Net","ad_unit_name":"rv-unit-1234","ad_format":"rewarded","currency":"USD","value":0.0015,"revenue":0.0015})"}));

    const auto revenues = AdRevenues();
    // Showing, completing and failing leave no revenue record, so only the paid call accounts for
    // this one.
    ASSERT_EQ(revenues.size(), 1u);
    EXPECT_EQ(revenues[0].dump(),
              R"({"source":"applovin_max_sdk","revenue":0.0015,"currency":"USD","adRevenueNetwork":"Net","adRevenueUnit":"rv-unit-1234","adRevenuePlacement":"Boost_Coins"})");

    // Debug lines name the step; an ad unit id shows only its tail.
    EXPECT_TRUE(Logged("[Korvane.AnalyticsV2.InterstitialEventHandler_Firebase.Show] placement: levelend,  isFirst: True"));
    EXPECT_TRUE(Logged("[Korvane.AnalyticsV2.InterstitialEventHandler_Firebase.FailedToShow] placement: levelend,  0:Unknown:"));
    EXPECT_TRUE(Logged("[Korvane.AnalyticsV2.RewardedEventHandler_Adjust.RevenuePaid] adUnitId: ***1234,  revenue: 0.0015,  "
                       "networkName: Net,  adUnitId: ***1234,  placement: Boost_Coins"));
    // Goes through all captured lines, not just the expected ones, so a new log line that prints
    // the full unit id fails here. Finding the prefix at position 0 marks the journal's own lines.
    for (const auto& l : lines) {
        if (l.text.rfind("[Journal.", 0) == 0) continue;  // the journal's own lines name the unit
        EXPECT_EQ(l.text.find("rv-unit"), std::string::npos) << l.text;
    }
}

TEST_F(FirebaseAdjustTest, NativeAdLinesGoStraightToTheLog) {
    // With debug lines switched off, the native ad lines still appear, so they do not pass through
    // that switch. Their prefix also lacks the leading Korvane.
    DebugLogger::SetEnabledOverride(false);
    auto& native = AnalyticsSender::NativeAdEvent();
    native.Loaded("feed");
    native.FailedToLoad("feed", EErrorFromType::MaxSdk, 204);
    EXPECT_TRUE(Logged("[AnalyticsV2.NativeAdEventHandler_Firebase.Loaded] placement: feed"));
    EXPECT_TRUE(Logged("[AnalyticsV2.NativeAdEventHandler_Firebase.FailedToLoad] placement: feed,  errorFrom: MaxSdk,  "
                       "errorCode: 204"));
    EXPECT_EQ(FirebaseTexts(), (std::vector<std::string>{
                                   R"(ad_native {"action":"loaded","placement":"feed","is_first":1})",
                                   R"(ad_native {"action":"fail_load","placement":"feed","fail_platform":"MaxSdk","fail_code":"204"})"}));
}

// --- attribution ---------------------------------------------------------------------------------

TEST_F(FirebaseAdjustTest, StageMilestonesCountOnlyTheAttributionTypes) {
    auto& stage = AnalyticsSender::StageEvent();
    // The number 3 is configured for a start, so the stage type alone keeps this call from sending
    // lv3_start.
    stage.StartStage("bonus", 3);             // not the stage type
    stage.StartStage("stage", 3);             // (Level, Start, 3)
    stage.StartStage("zone", 1, "stage", 2);  // not the world type
    // Matches (Level, Start, 2): the world number 9 and the state x play no part, only the two
    // type words and the stage number.
    stage.StartStage("world", 9, "stage", 2, "x");
    // This call and the next both end stage 2, once by failing and once by completing, and the
    // expected list has a single lv2_end for the two.
    stage.FailStage(2);
    stage.CompleteStage(4, 2, 100);  // the world number and the score do not count
    // The lookup finds this entry, as the lookup test shows, but an empty token is not sent.
    stage.CompleteStage(5, 0);       // configured with an empty token
    stage.StartStage(1);             // not configured
    EXPECT_EQ(Tokens(), (std::vector<std::string>{"lv3_start", "lv2_start", "lv2_end"}));
    EXPECT_TRUE(Logged("[Korvane.AnalyticsV2.StageEventHandler_Adjust.SendStartEvent] valueStyle: Level,  stageId: 3"));
}

TEST_F(FirebaseAdjustTest, ImpressionMilestonesCountShownInterstitialsAndVideosNotBanners) {
    auto& is = AnalyticsSender::AdsInterstitialEvent();
    auto& rv = AnalyticsSender::AdsRewardedVideoEvent();
    // Each counted show raises the overall count and the count of its own kind, and both are
    // checked for a milestone. The overall token goes first, as imp3 before is2 shows.
    is.Show("a");                                    // all 1 -> imp1
    AnalyticsSender::AdsBannerEvent().Show("unit");  // banners are not counted
    rv.Show("b");                                    // all 2, rewarded 1 -> rv1
    // Starting an ad is not an impression. If it counted, the show after it would be number 4
    // overall and imp3 would not be sent at that point.
    is.Start("c");
    is.Show("c");                                    // all 3 -> imp3, interstitials 2 -> is2
    EXPECT_EQ(Tokens(), (std::vector<std::string>{"imp1", "rv1", "imp3", "is2"}));
    EXPECT_TRUE(Logged("[Korvane.AnalyticsV2.InterstitialEventHandler_Adjust.TrySendImpressionEvent] "
                       "valueStyle: AdImpression_Interstitial,  value: 2"));

    // The counters are saved with the record.
    Korvane::Core::User::Release();
    // Init brings the counts back after Release has dropped the record from memory: 3 in all, 2
    // interstitials and 1 rewarded video.
    Korvane::Core::User::Init();
    EXPECT_EQ(Korvane::Core::User::AdImpressionCount(), 3);
    EXPECT_EQ(Korvane::Core::User::IsImpressionCount(), 2);
    EXPECT_EQ(Korvane::Core::User::RvImpressionCount(), 1);

    // Counting does not wait for the attribution service.
    pa::SetReady(pa::Service::Adjust, false);
    // The fourth counted show, 4 overall and 2 rewarded. The count moves on while the service is
    // off, so later milestones still fall on the right impression.
    rv.Show("d");
    EXPECT_EQ(Korvane::Core::User::AdImpressionCount(), 4);
    EXPECT_EQ(Tokens().size(), 4u);
}

}  // namespace

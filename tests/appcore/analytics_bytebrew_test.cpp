/*
 * Drives the ByteBrew event handlers and compares what they write to the analytics journal, a text
 * file in the test's data folder with one JSON object a line. A test calls a handler, then Sent()
 * reads the journal and returns the ByteBrew lines added since its previous call, so sending and
 * reading alternate. The comparison is on exact text, which makes parameter order and number
 * formatting part of what is checked. Sender state, service readiness and the debug switch are
 * process-wide, so the fixture resets them around each test.
 */
#include <fstream>
#include <functional>

#include "SaveFolderFixture.h"
#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/AnalyticsV2/DebugLogger.h"
#include "appcore/AnalyticsV2/Handlers/BannerEventHandler_ByteBrew.h"
#include "appcore/AnalyticsV2/Handlers/CustomEventHandler_ByteBrew.h"
#include "appcore/AnalyticsV2/Handlers/DesignEventHandler_ByteBrew.h"
#include "appcore/AnalyticsV2/Handlers/FunnelEventHandler_ByteBrew.h"
#include "appcore/AnalyticsV2/Handlers/InterstitialEventHandler_ByteBrew.h"
#include "appcore/AnalyticsV2/Handlers/ResourceEventHandler_ByteBrew.h"
#include "appcore/AnalyticsV2/Handlers/RewardedEventHandler_ByteBrew.h"
#include "appcore/AnalyticsV2/Handlers/StageEventHandler_ByteBrew.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/runtime/PlatformConfig.h"
#include "platform/analytics/AnalyticsPlatform.h"
#include "platform/remoteconfig/ByteBrew.h"

using namespace Korvane::Core::AnalyticsV2;
using namespace Korvane::Core::AnalyticsV2::Handlers;
using Json = nlohmann::ordered_json;
namespace pa = platform::analytics;

namespace {

// Adds the analytics state to the data folder fixture: ByteBrew is ready, debug lines are off, and
// Sent() and Custom() supply the actual and the expected journal text.
class ByteBrewHandlersTest : public ashgrove_test::SaveFolderFixture {
protected:
    void SetUp() override {
        // The base goes first because it creates the data folder that holds both the journal and
        // the stored preferences.
        SaveFolderFixture::SetUp();
        AnalyticsSender::Reset();
        pa::ResetReadiness();
        DebugLogger::SetEnabledOverride(false);
        // Has to follow ResetReadiness(), which would otherwise take the readiness away again.
        // ByteBrew is the one service marked ready here.
        pa::SetReady(pa::Service::ByteBrew, true);
    }
    void TearDown() override {
        AnalyticsSender::Reset();
        pa::ResetReadiness();
        // nullopt removes the override, whereas false would keep the debug lines forced off for
        // whatever runs next in the process.
        DebugLogger::SetEnabledOverride(std::nullopt);
        // Undoes the resource path that the stage prefix test points into its data folder. Done
        // here, it also happens when a test stops early on a failed assertion.
        engine::Paths::SetResourcePath("");
        // Last, because it clears the data folder path and deletes the folder that the steps above
        // may still refer to.
        SaveFolderFixture::TearDown();
    }

    // What reached ByteBrew since the last call, one "<call> <params>" a line.
    std::vector<std::string> Sent() {
        // The whole journal is read again on each call and reduced to ByteBrew's lines, so `seen`
        // counts those lines and not the lines of the file.
        std::vector<std::string> all;
        std::ifstream in(In(pa::kJournalFileName));
        for (std::string line; std::getline(in, line);) {
            // Parsing throws on a malformed line, so a damaged journal fails the test instead of
            // being skipped over.
            const Json j = Json::parse(line);
            // The ordered JSON type dumps keys in the order they were written, so a handler that
            // swaps two parameters no longer matches.
            if (j["service"] == "ByteBrew") all.push_back(j["call"].get<std::string>() + " " + j["params"].dump());
        }
        // With 3 lines seen earlier and 5 in the journal now, this returns the last 2. It relies
        // on the journal growing during a test: fewer lines than `seen` would put the start past
        // the end.
        std::vector<std::string> fresh(all.begin() + static_cast<long>(seen), all.end());
        seen = all.size();
        return fresh;
    }
    // Builds the expected line by joining text, with `parameters` inserted as it stands. It must
    // therefore be compact JSON in the expected key order, and `name` must need no escaping.
    static std::string Custom(const std::string& name, const std::string& parameters) {
        return R"(ByteBrew.NewCustomEvent {"name":")" + name + R"(","parameters":)" + parameters + "}";
    }

    // GoogleTest makes a new fixture object for each test, so this restarts at zero together with
    // the empty data folder.
    size_t seen = 0;
};

using V = std::vector<std::string>;

// --- ads ---------------------------------------------------------------------------------

TEST_F(ByteBrewHandlersTest, EveryAdStepIsOneCustomEventNamedAfterTheAdKind) {
    BannerEventHandler_ByteBrew h;
    const ErrorInfo e(EErrorFromType::MaxSdk, -5001, "timeout");
    // Pairs one handler call with its exact parameters. A default ErrorInfo still sends all three
    // error fields, as "Unknown", "0" and an empty text. For RevenuePaid the unit comes from the
    // first argument, "unit-7", and not from the "other-unit" inside the info.
    struct Case {
        std::function<void()> send;
        const char* parameters;
    } cases[] = {
        {[&] { h.Load("lobby"); }, R"({"action":"Load","placement":"lobby"})"},
        {[&] { h.FailedToLoad("lobby", e); },
         R"({"action":"FailedToLoad","placement":"lobby","error_type":"MaxSdk","error_code":"-5001","error_str":"timeout"})"},
        {[&] { h.Loaded("lobby"); }, R"({"action":"Loaded","placement":"lobby"})"},
        {[&] { h.Prompt("lobby"); }, R"({"action":"Prompt","placement":"lobby"})"},
        {[&] { h.Start("lobby"); }, R"({"action":"Start","placement":"lobby"})"},
        {[&] { h.FailedToStart("lobby", ErrorInfo()); },
         R"({"action":"FailedToStart","placement":"lobby","error_type":"Unknown","error_code":"0","error_str":""})"},
        {[&] { h.Show("lobby"); }, R"({"action":"Show","placement":"lobby"})"},
        {[&] { h.FailedToShow("lobby", e); },
         R"({"action":"FailedToShow","placement":"lobby","error_type":"MaxSdk","error_code":"-5001","error_str":"timeout"})"},
        {[&] { h.Complete("lobby"); }, R"({"action":"Complete","placement":"lobby"})"},
        {[&] { h.FailedToComplete("lobby", e); },
         R"({"action":"FailedToComplete","placement":"lobby","error_type":"MaxSdk","error_code":"-5001","error_str":"timeout"})"},
        {[&] { h.Click("unit-7"); }, R"({"action":"Click","unit_id":"unit-7"})"},
        {[&] { h.RevenuePaid("unit-7", RevenuePaidInfo("netA", "other-unit", "lobby", "np-3", 0.0125)); },
         R"({"action":"RevenuePaid","unit_id":"unit-7","placement":"lobby","network_name":"netA","network_placement":"np-3","revenue":"0.0125"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        c.send();
        // Comparing with a list of one also rules out extra lines: a TrackAdEvent beside the
        // custom event would fail the case.
        EXPECT_EQ(Sent(), V{Custom("ad_bn", c.parameters)});  // banners are never tracked as ads
    }
}

// The two ad kinds differ in which step counts as a watched ad: Show for interstitials, Complete
// for rewarded ads. The tracking line comes before the custom event of the same step.
TEST_F(ByteBrewHandlersTest, ShownInterstitialsAndCompletedRewardedAdsAreTrackedFirst) {
    InterstitialEventHandler_ByteBrew is;
    RewardedEventHandler_ByteBrew rv;

    // A failed show gives a single line, so no ad is tracked for it.
    is.FailedToShow("levelend", ErrorInfo(EErrorFromType::MaxSdk, 204, "no fill"));
    EXPECT_EQ(Sent(), V{Custom("ad_is", R"({"action":"FailedToShow","placement":"levelend","error_type":"MaxSdk",)"
                                        R"("error_code":"204","error_str":"no fill"})")});

    // Both steps are sent before reading, so the order across them is checked too: two calls give
    // three lines, with the tracking line first.
    is.Show("levelend");
    is.Complete("levelend");
    EXPECT_EQ(Sent(), (V{R"(ByteBrew.TrackAdEvent {"adType":"Interstitial","location":"levelend"})",
                         Custom("ad_is", R"({"action":"Show","placement":"levelend"})"),
                         Custom("ad_is", R"({"action":"Complete","placement":"levelend"})")}));

    // Here Show adds nothing but its custom event, and the tracking line appears between the two
    // custom events because Complete sends it.
    rv.Show("revive");
    rv.Complete("revive");
    EXPECT_EQ(Sent(), (V{Custom("ad_rv", R"({"action":"Show","placement":"revive"})"),
                         R"(ByteBrew.TrackAdEvent {"adType":"Reward","location":"revive"})",
                         Custom("ad_rv", R"({"action":"Complete","placement":"revive"})")}));
}

// --- stage -------------------------------------------------------------------------------

TEST_F(ByteBrewHandlersTest, StageFormsBecomeProgressionEvents) {
    StageEventHandler_ByteBrew h;
    // Expected text of a start. It has no "value" key, since a score goes with completed stages
    // and not with started or failed ones.
    auto started = [](const char* env, const char* stage) {
        return std::string(R"(ByteBrew.NewProgressionEvent {"type":"Started","environment":")") + env +
               R"(","stage":")" + stage + R"("})";
    };
    // Forms without a world report "world_0", and forms without a stage type use the prefix
    // "stage". StartStage("bonus", 4) becomes world_0 and bonus_4, while StartStage("zone", 3,
    // "lv", 9) replaces both prefixes and gives zone_3 and lv_9.
    struct Case {
        const char* name;
        std::function<void()> send;
        std::string sent;
    } cases[] = {
        {"stage only, no padding", [&] { h.StartStage(12); }, started("world_0", "stage_12")},
        {"world and stage", [&] { h.StartStage(2, 1); }, started("world_2", "stage_1")},
        {"state name is not sent", [&] { h.StartStage(2, 1, "boss"); }, started("world_2", "stage_1")},
        {"stage type", [&] { h.StartStage("bonus", 4); }, started("world_0", "bonus_4")},
        {"all parts", [&] { h.StartStage("zone", 3, "lv", 9); }, started("zone_3", "lv_9")},
        {"all parts and state", [&] { h.StartStage("zone", 3, "lv", 9, "x"); }, started("zone_3", "lv_9")},
        {"complete carries the score", [&] { h.CompleteStage(5, 120); },
         R"(ByteBrew.NewProgressionEvent {"type":"Completed","environment":"world_0","stage":"stage_5","value":"120"})"},
        {"a zero score is still sent", [&] { h.CompleteStage(7, 0); },
         R"(ByteBrew.NewProgressionEvent {"type":"Completed","environment":"world_0","stage":"stage_7","value":"0"})"},
        {"complete, every part", [&] { h.CompleteStage("zone", 1, "lv", 2, "s", 30); },
         R"(ByteBrew.NewProgressionEvent {"type":"Completed","environment":"zone_1","stage":"lv_2","value":"30"})"},
        {"fail has no value", [&] { h.FailStage(7); },
         R"(ByteBrew.NewProgressionEvent {"type":"Failed","environment":"world_0","stage":"stage_7"})"},
        {"fail, world and stage", [&] { h.FailStage(3, 8, "s"); },
         R"(ByteBrew.NewProgressionEvent {"type":"Failed","environment":"world_3","stage":"stage_8"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.send();
        EXPECT_EQ(Sent(), V{c.sent});
    }
}

TEST_F(ByteBrewHandlersTest, StagePrefixesComeFromTheSettingsAsset) {
    // Lies inside the test's data folder, so the teardown removes it along with the rest.
    const auto resources = dir / "res";
    std::filesystem::create_directories(resources / "Korvane");
    // The unnamed stream closes at the end of this statement, so the file is complete on disk
    // before Init() runs.
    std::ofstream(resources / "Korvane/AnalyticsV2Settings.json")
        << R"({"type":"x","fields":{"StageSettings":{"Prefix_World":"zone","Prefix_Stage":"lv"}}})";
    engine::Paths::SetResourcePath(resources.string());
    AnalyticsSender::Init();
    // Discards whatever Init() may have journalled, leaving just the stage event for the
    // comparison below.
    Sent();

    // World 4 and stage 6 take the prefixes from the file and become zone_4 and lv_6, in place of
    // world_4 and stage_6.
    AnalyticsSender::StageEvent().CompleteStage(4, 6, 50);
    EXPECT_EQ(Sent(), V{R"(ByteBrew.NewProgressionEvent {"type":"Completed","environment":"zone_4","stage":"lv_6",)"
                        R"("value":"50"})"});
}

// --- design ------------------------------------------------------------------------------

TEST_F(ByteBrewHandlersTest, DesignCallCounterIsKeyedByEventNameAndStored) {
    // The count belongs to the event name and ignores the category: ISVC gets 0, 1 and 2 across
    // Main, Main and Snack, while PC starts at 0 although Main was already used.
    DesignEventHandler_ByteBrew h;
    h.SendEvent("Main", "ISVC");
    h.SendEvent("Main", "ISVC");
    h.SendEvent("Snack", "ISVC");
    h.SendEvent("Main", "PC");
    EXPECT_EQ(Sent(), (V{Custom("Main", R"({"call_cnt":"0","category_main":"Main","event_name":"ISVC"})"),
                         Custom("Main", R"({"call_cnt":"1","category_main":"Main","event_name":"ISVC"})"),
                         Custom("Snack", R"({"call_cnt":"2","category_main":"Snack","event_name":"ISVC"})"),
                         Custom("Main", R"({"call_cnt":"0","category_main":"Main","event_name":"PC"})")}));

    // The counters outlive the handler and the run.
    engine::PlayerPrefs::Reload();
    // The stored value is the next number to hand out: after 0, 1 and 2 it is 3. The default of -1
    // tells a missing key from a stored zero.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("deh_bb_ISVC", -1), 3);
    // Returns the count from before the increase, so a new handler gets 3 and leaves 4 in the
    // preferences.
    EXPECT_EQ(DesignEventHandler_ByteBrew().AddCallCount("ISVC"), 3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("deh_bb_ISVC", -1), 4);
}

TEST_F(ByteBrewHandlersTest, DesignFormsNameTheEventAfterTheirFirstArgument) {
    DesignEventHandler_ByteBrew h;
    // Each case uses its own event name, e1 to e7, which is why every call_cnt is 0. Floats are
    // sent in short form: 0.1f as "0.1", -3.0f as "-3" and 1e-5f as "1E-05".
    struct Case {
        std::function<void()> send;
        std::string sent;
    } cases[] = {
        {[&] { h.SendEvent("e1"); }, Custom("e1", R"({"call_cnt":"0","event_name":"e1"})")},
        {[&] { h.SendEvent("e2", 2.5f); }, Custom("e2", R"({"call_cnt":"0","event_name":"e2","event_value":"2.5"})")},
        {[&] { h.SendEvent("c", "e3", 0.1f); },
         Custom("c", R"({"call_cnt":"0","category_main":"c","event_name":"e3","event_value":"0.1"})")},
        {[&] { h.SendEvent("m", "s", "e4"); },
         Custom("m", R"({"call_cnt":"0","category_main":"m","category_sub_1":"s","event_name":"e4"})")},
        {[&] { h.SendEvent("m", "s", "e5", -3.0f); },
         Custom("m", R"({"call_cnt":"0","category_main":"m","category_sub_1":"s","event_name":"e5","event_value":"-3"})")},
        {[&] { h.SendEvent("m", "s1", "s2", "e6"); },
         Custom("m", R"({"call_cnt":"0","category_main":"m","category_sub_1":"s1","category_sub_2":"s2",)"
                     R"("event_name":"e6"})")},
        {[&] { h.SendEvent("m", "s1", "s2", "e7", 1e-5f); },
         Custom("m", R"({"call_cnt":"0","category_main":"m","category_sub_1":"s1","category_sub_2":"s2",)"
                     R"("event_name":"e7","event_value":"1E-05"})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        c.send();
        EXPECT_EQ(Sent(), V{c.sent});
    }
}

// --- funnel, custom, resource ------------------------------------------------------------

TEST_F(ByteBrewHandlersTest, FunnelStepIsAParameterlessEventAndAlwaysLogged) {
    FunnelEventHandler_ByteBrew h;
    // The name is joined as category, step, action, although the action is passed before the step.
    h.SendFunnelEvent(EFunnelCategory::Tutorial, EFunnelAction::End, "Level001");
    EXPECT_EQ(Sent(), V{R"(ByteBrew.NewCustomEvent {"name":"Tutorial:Level001:End"})"});
    EXPECT_TRUE(Logged("[Korvane.AnalyticsV2.Funnel.ByteBrew.SendFunnelEvent] Tutorial:Level001:End"));

    // The line is written even with the analytics debug lines off and ByteBrew not ready.
    pa::SetReady(pa::Service::ByteBrew, false);
    h.SendFunnelEvent(EFunnelCategory::Normal, EFunnelAction::Open, "shop");
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Logged("[Korvane.AnalyticsV2.Funnel.ByteBrew.SendFunnelEvent] Normal:shop:Open"));
}

TEST_F(ByteBrewHandlersTest, CustomEventParametersAllArriveAsText) {
    CustomEventHandler_ByteBrew h;
    // The lists share names on purpose of the merge, which runs texts, then longs, then doubles:
    // "mode" goes from "Main" to "2" and "stage" from "first" to "12", both keeping their original
    // places.
    const CustomEventStringParams texts = {{"mode", "Main"}, {"note", ""}, {"stage", "first"}};
    const CustomEventLongParams longs = {{"stage", 12}, {"coins", -40}};
    const CustomEventDoubleParams doubles = {{"ratio", 0.5}, {"mode", 2.0}};

    h.SendCustomEvent("Try_End", &texts, &longs, &doubles);
    // A name given again keeps its first place and takes the later value; empty text is kept.
    EXPECT_EQ(Sent(), V{Custom("Try_End", R"({"mode":"2","note":"","stage":"12","coins":"-40","ratio":"0.5"})")});

    // Null lists and an empty list give the same result: the event is sent with an empty parameter
    // object.
    h.SendCustomEvent("invalid_ver", nullptr, nullptr, nullptr);
    const CustomEventLongParams none;
    h.SendCustomEvent("empty", nullptr, &none, nullptr);
    EXPECT_EQ(Sent(), (V{Custom("invalid_ver", "{}"), Custom("empty", "{}")}));

    // User properties come first, and a list entry of the same name overrides them.
    AnalyticsSender::AddUserProperty("ab", "B");
    AnalyticsSender::AddUserProperty("stage", int64_t{3});
    h.SendCustomEvent("Stage_Clear", nullptr, &longs, nullptr);
    // The property "stage" held 3 and is overridden by 12 from the list. It stands before "ab"
    // although it was added second, so properties don't arrive in the order they were added.
    EXPECT_EQ(Sent(), V{Custom("Stage_Clear", R"({"stage":"12","ab":"B","coins":"-40"})")});
}

TEST_F(ByteBrewHandlersTest, ResourceFlowsAreNamedByTheFlow) {
    ResourceEventHandler_ByteBrew h;
    // The flow becomes the event name. Amounts pass through as text with their sign, and an empty
    // placement or item is sent as empty text, not left out.
    h.Source("coin", 150, "levelend", "chest_2");
    h.Sink("gem", -1, "", "");
    EXPECT_EQ(Sent(), (V{Custom("Source", R"({"currency":"coin","amount":"150","placement":"levelend","itemId":"chest_2"})"),
                         Custom("Sink", R"({"currency":"gem","amount":"-1","placement":"","itemId":""})")}));
}

// --- the SDK stand-in ----------------------------------------------------------------------

TEST_F(ByteBrewHandlersTest, SdkTakesEventsOnlyOnceInitialised) {
    // Takes back the readiness given in SetUp(), then empties the main thread queue, the platform
    // configuration and the SDK state, so that initialisation starts from nothing.
    pa::ResetReadiness();
    engine::MainThread::Clear();
    engine::PlatformConfig::Clear();
    platform::ByteBrew::Reset();
    StageEventHandler_ByteBrew stage;

    stage.StartStage(1);  // dropped, not queued
    EXPECT_FALSE(platform::ByteBrew::NewCustomEvent("early"));
    platform::ByteBrew::InitializeByteBrew();
    EXPECT_FALSE(pa::IsReady(pa::Service::ByteBrew));  // never inside the call
    // Initialisation finishes through work queued for the main thread, so the queue has to be
    // drained. The limit of five rounds turns an SDK that doesn't come up into a failed assertion
    // instead of an endless loop.
    for (int i = 0; i < 5 && !platform::ByteBrew::IsByteBrewInitialized(); ++i) engine::MainThread::Drain();
    ASSERT_TRUE(platform::ByteBrew::IsByteBrewInitialized());
    EXPECT_TRUE(pa::IsReady(pa::Service::ByteBrew));
    stage.StartStage(2);
    // Stage 1 and "early" are absent from the journal even after initialisation, which shows that
    // they were dropped and not held back for later.
    EXPECT_EQ(Sent(), V{R"(ByteBrew.NewProgressionEvent {"type":"Started","environment":"world_0","stage":"stage_2"})"});

    platform::ByteBrew::Reset();
    EXPECT_FALSE(pa::IsReady(pa::Service::ByteBrew));
    // Leaves no queued work behind for the next test in the process.
    engine::MainThread::Clear();
}

}  // namespace

/*
 * Checks which events the GameAnalytics handlers write to the journal for stages, ads, designs,
 * funnels and resources, and which lines they log on the way. Most tests build a handler directly
 * and run a table of small calls, comparing the new events after each one; the last test goes
 * through AnalyticsSender to see the handlers work together. The fixture keeps one read mark for
 * the journal and one for the log, so every look uses up what it returns. A test therefore has to
 * look in the right order, or discard what it does not want to see.
 */
#include <fstream>
#include <functional>

#include "SaveFolderFixture.h"
#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/AnalyticsV2/DebugLogger.h"
#include "appcore/AnalyticsV2/Handlers/BannerEventHandler_GameAnalytics.h"
#include "appcore/AnalyticsV2/Handlers/DesignEventHandler_GameAnalytics.h"
#include "appcore/AnalyticsV2/Handlers/FunnelEventHandler_GameAnalytics.h"
#include "appcore/AnalyticsV2/Handlers/GameAnalyticHelper.h"
#include "appcore/AnalyticsV2/Handlers/InterstitialEventHandler_GameAnalytics.h"
#include "appcore/AnalyticsV2/Handlers/NativeAdEventHandler_GameAnalytics.h"
#include "appcore/AnalyticsV2/Handlers/ResourceEventHandler_GameAnalytics.h"
#include "appcore/AnalyticsV2/Handlers/RewardedEventHandler_GameAnalytics.h"
#include "appcore/AnalyticsV2/Handlers/StageEventHandler_Funnel.h"
#include "appcore/AnalyticsV2/Handlers/StageEventHandler_GameAnalytics.h"
#include "engine/core/Time.h"
#include "platform/analytics/AnalyticsPlatform.h"

using namespace Korvane::Core::AnalyticsV2;
using namespace Korvane::Core::AnalyticsV2::Handlers;
using Json = nlohmann::ordered_json;
namespace pa = platform::analytics;
namespace ga = platform::analytics::GameAnalytics;

namespace {

// Gives each test a fresh sender with GameAnalytics switched on, and turns the journal and the
// captured log into short lists of what is new. Time is reset as well, because the SDK timers
// measure with it.
class GameAnalyticsHandlersTest : public ashgrove_test::SaveFolderFixture {
protected:
    void SetUp() override {
        SaveFolderFixture::SetUp();
        AnalyticsSender::Reset();
        pa::ResetReadiness();
        pa::SetReady(pa::Service::GameAnalytics, true);
        DebugLogger::SetEnabledOverride(true);
        // Time stands still unless a test moves it, which is why a rewarded show reports a
        // duration of exactly 0.
        engine::Time::Reset();
    }
    void TearDown() override {
        AnalyticsSender::Reset();
        pa::ResetReadiness();
        // The override, the time and the resource path are static and would otherwise carry over
        // into the next test. The base TearDown runs after them.
        DebugLogger::SetEnabledOverride(std::nullopt);
        engine::Time::Reset();
        engine::Paths::SetResourcePath("");
        SaveFolderFixture::TearDown();
    }

    // "<call> <params>" of every GameAnalytics event and timer call since the last look.
    std::vector<std::string> Sent() {
        std::vector<std::string> out;
        std::ifstream in(In(pa::kJournalFileName));
        size_t n = 0;
        for (std::string line; std::getline(in, line); ++n) {
            // Lines before the mark are skipped without parsing but still counted, so n ends as
            // the total number of lines in the journal.
            if (n < seen) continue;
            const Json j = Json::parse(line);
            if (j["service"] != "GameAnalytics") continue;
            const std::string call = j["call"];
            // Event calls begin with New, and timer calls have Timer in their name. Other calls to
            // the service, such as those made while it starts, are left out.
            if (call.rfind("New", 0) != 0 && call.find("Timer") == std::string::npos) continue;
            out.push_back(call + " " + j["params"].dump());
        }
        // The mark moves past the filtered lines too, including those of other services. Calling
        // Sent and ignoring the result is how a test discards everything written so far.
        seen = n;
        return out;
    }
    // Only the events' parameters.
    std::vector<std::string> Params() {
        std::vector<std::string> out;
        // Goes through Sent, so timer calls are used up here as well, though they are not
        // returned. A test that wants to see them has to call Sent instead.
        for (const std::string& s : Sent())
            if (s.rfind("New", 0) == 0) out.push_back(s.substr(s.find(' ') + 1));
        return out;
    }
    // The analytics debug and info lines since the last look.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        // The pattern fits both line prefixes in use, with and without the leading Korvane. The
        // log has its own mark, so reading events does not use up lines.
        for (size_t i = seenLines; i < lines.size(); ++i)
            if (lines[i].text.find("AnalyticsV2.") != std::string::npos) out.push_back(lines[i].text);
        seenLines = lines.size();
        return out;
    }

    void UseSettingsAsset(const std::string& fields) {
        // The argument is the text of a JSON object and is placed in the file as it stands, so it
        // needs its own braces.
        const auto res = dir / "res";
        std::filesystem::create_directories(res / "Korvane");
        std::ofstream(res / "Korvane/AnalyticsV2Settings.json") << R"({"type":"x","fields":)" + fields + "}";
        engine::Paths::SetResourcePath(res.string());
        // The sender is started again once the path points to the new folder, so that it works
        // with the new settings.
        AnalyticsSender::Reset();
        AnalyticsSender::Init();
        // Both looks throw away what the restart wrote, so that the next check sees only the
        // test's own calls.
        Sent();
        Lines();
    }

    // A count of journal lines already read, while the field below is an index into the captured
    // log lines. Both start at 0 for each test because the test framework builds a new fixture
    // object every time.
    size_t seen = 0;
    size_t seenLines = 0;
};

using V = std::vector<std::string>;

// --- stage progression ---------------------------------------------------------------------

TEST_F(GameAnalyticsHandlersTest, StageFormsBecomeProgressionEvents) {
    // Used directly, without the sender, so the funnel handler does not add its own events to the
    // results.
    StageEventHandler_GameAnalytics h;
    // The number of arguments picks the form, and it is easy to misread: CompleteStage(5, 120) is
    // a stage and a score, while CompleteStage(2, 5, 9) is a world, a stage and a score. Only
    // completed stages carry a score; the state goes to progression03.
    struct Case {
        const char* name;
        std::function<void()> send;
        const char* params;
    } cases[] = {
        {"start, no padding", [&] { h.StartStage(12); }, R"({"status":"Start","progression01":"stage_12"})"},
        {"complete carries the score", [&] { h.CompleteStage(5, 120); },
         R"({"status":"Complete","progression01":"stage_5","score":120})"},
        {"fail has no score", [&] { h.FailStage(3); }, R"({"status":"Fail","progression01":"stage_3"})"},
        {"world", [&] { h.CompleteStage(2, 5, 9); },
         R"({"status":"Complete","progression01":"world_2","progression02":"stage_5","score":9})"},
        {"world and state", [&] { h.FailStage(2, 5, "hard"); },
         R"({"status":"Fail","progression01":"world_2","progression02":"stage_5","progression03":"hard"})"},
        {"stage type", [&] { h.StartStage("boss", 4); }, R"({"status":"Start","progression01":"boss_4"})"},
        {"both types", [&] { h.StartStage("zone", 1, "boss", 4); },
         R"({"status":"Start","progression01":"zone_1","progression02":"boss_4"})"},
        {"both types and state", [&] { h.CompleteStage("zone", 1, "boss", 4, "easy", 7); },
         R"({"status":"Complete","progression01":"zone_1","progression02":"boss_4","progression03":"easy","score":7})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.send();
        // The comparison is with a list of one, so a second event from the same call would fail
        // the case as well.
        EXPECT_EQ(Params(), V{c.params});
    }

    // The prefixes come from the settings asset as it stands at the call.
    UseSettingsAsset(R"({"StageSettings":{"Prefix_Stage":"lv","Prefix_World":"area"}})");
    // The handler is the same object as before the asset changed, so it does not keep the prefixes
    // it started with: (3, 8) now gives area_3 and lv_8.
    h.StartStage(3, 8);
    EXPECT_EQ(Params(), V{R"({"status":"Start","progression01":"area_3","progression02":"lv_8"})"});
    EXPECT_EQ(StageEventHandler_GameAnalytics::GetProgressionStage(8), "lv_8");
}

// --- ad steps ------------------------------------------------------------------------------

TEST_F(GameAnalyticsHandlersTest, AdStepsFollowEachKindsTable) {
    InterstitialEventHandler_GameAnalytics is;
    RewardedEventHandler_GameAnalytics rv;
    BannerEventHandler_GameAnalytics bn;
    // Both errors have the code 509 and differ in their source. Only the one from MaxSdk becomes
    // NoFill; the other is reported as Unknown.
    const ErrorInfo noFill(EErrorFromType::MaxSdk, 509, "no fill");
    const ErrorInfo other(EErrorFromType::Unknown, 509, "");
    // Builds the expected parameters in the journal's field order. The extra text lands just
    // before the closing brace, so it has to begin with its own comma.
    auto ad = [](const char* action, const char* type, const char* placement, const std::string& extra = "") {
        return std::string(R"({"adAction":")") + action + R"(","adType":")" + type +
               R"(","adSdkName":"applovin","adPlacement":")" + placement + "\"" + extra + "}";
    };
    // The expected events are a list because many steps send nothing; an empty list states that
    // outright. The interstitial reports a click, the rewarded video does not, and both turn their
    // failures into FailedShow.
    struct Case {
        const char* name;
        std::function<void()> send;
        V params;
    } cases[] = {
        {"is click", [&] { is.Click("unit"); }, {ad("Clicked", "Interstitial", "unit")}},
        {"is loaded", [&] { is.Loaded("lv"); }, {ad("Loaded", "Interstitial", "lv")}},
        {"is show", [&] { is.Show("lv"); }, {ad("Show", "Interstitial", "lv")}},
        {"is no fill", [&] { is.FailedToShow("lv", noFill); },
         {ad("FailedShow", "Interstitial", "lv", R"(,"adError":"NoFill")")}},
        {"is not from mediation", [&] { is.FailedToShow("lv", other); },
         {ad("FailedShow", "Interstitial", "lv", R"(,"adError":"Unknown")")}},
        {"is load failure is FailedShow too", [&] { is.FailedToLoad("lv", noFill); },
         {ad("FailedShow", "Interstitial", "lv", R"(,"adError":"NoFill")")}},
        {"is complete, load, prompt, start, failed complete: nothing",
         [&] {
             // Five steps share one case, since any event from one of them would make the list
             // non-empty. A failed completion sends nothing here, but it does for the rewarded
             // video.
             is.Complete("lv");
             is.Load("lv");
             is.Prompt("lv");
             is.Start("lv");
             is.FailedToComplete("lv", noFill);
         },
         {}},
        {"rv show has a duration", [&] { rv.Show("revive"); },
         {ad("Show", "RewardedVideo", "revive", R"(,"duration":0)")}},
        {"rv complete", [&] { rv.Complete("revive"); }, {ad("RewardReceived", "RewardedVideo", "revive")}},
        {"rv failed to start", [&] { rv.FailedToStart("revive", noFill); },
         {ad("FailedShow", "RewardedVideo", "revive", R"(,"adError":"NoFill")")}},
        {"rv failed to complete", [&] { rv.FailedToComplete("revive", other); },
         {ad("FailedShow", "RewardedVideo", "revive", R"(,"adError":"Unknown")")}},
        {"rv click: nothing", [&] { rv.Click("unit"); }, {}},
        {"banner click", [&] { bn.Click("unit"); }, {ad("Clicked", "Banner", "unit")}},
        {"banner loaded", [&] { bn.Loaded("bottom"); }, {ad("Loaded", "Banner", "bottom")}},
        {"banner show and complete: nothing",
         [&] {
             bn.Show("bottom");
             bn.Complete("bottom");
         },
         {}},
        {"revenue: a debug line only",
         [&] {
             // One record for all three handlers; none of them turns revenue into a GameAnalytics
             // event.
             const RevenuePaidInfo info("net", "unit", "p", "np", 0.01);
             is.RevenuePaid("unit", info);
             rv.RevenuePaid("unit", info);
             bn.RevenuePaid("unit", info);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.send();
        // Every look uses up its events, so each case is checked on its own and leaves nothing for
        // the next.
        EXPECT_EQ(Params(), c.params);
    }
    // The rewarded show measures with the SDK timer keyed by the placement.
    rv.Show("revive");
    // Sent is used here because Params would hide the timer calls. The three entries are the start
    // of the timer, its stop and the Show event, in this order.
    const V sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], R"(StartTimer {"key":"revive"})");
    EXPECT_EQ(sent[1], R"(StopTimer {"key":"revive"})");
}

TEST_F(GameAnalyticsHandlersTest, AdDebugLinesNameTheHandlerAndStep) {
    InterstitialEventHandler_GameAnalytics is;
    RewardedEventHandler_GameAnalytics rv;
    // The log line keeps the code, the source and the message of the error, 509:MaxSdk:no fill,
    // while the event holds only the error it was mapped to.
    is.FailedToShow("lv", ErrorInfo(EErrorFromType::MaxSdk, 509, "no fill"));
    // An id of four characters is hidden completely, as ****, while the five characters of unit2
    // further down leave their last four readable, as ***nit2.
    is.Click("unit");
    rv.Show("revive");
    // A default record is enough, because this handler's line shows nothing but the unit id.
    rv.RevenuePaid("unit2", RevenuePaidInfo());
    rv.Prompt("revive");  // sends nothing, writes nothing
    // Like the prompt above, a completed interstitial leaves no line, so the expected list ends
    // with the revenue line.
    is.Complete("lv");
    EXPECT_EQ(Lines(), (V{"[Korvane.AnalyticsV2.InterstitialEventHandler_GameAnalytics.FailedToShow] placement: lv,  "
                          "509:MaxSdk:no fill",
                          "[Korvane.AnalyticsV2.InterstitialEventHandler_GameAnalytics.Click] adUnitId: ****",
                          "[Korvane.AnalyticsV2.RewardedEventHandler_GameAnalytics.Show] placement: revive",
                          "[Korvane.AnalyticsV2.RewardedEventHandler_GameAnalytics.RevenuePaid] adUnitId: ***nit2"}));  // ids stay out of the log
    // The debug lines follow the build; the events do not.
    DebugLogger::SetEnabledOverride(false);
    // With the switch off the event still goes out, but no line is written.
    is.Show("lv");
    EXPECT_TRUE(Lines().empty());
    // Four events over the whole test: the failed show, the click and the two shows. The revenue,
    // prompt and complete calls add none.
    EXPECT_EQ(Params().size(), 4u);
}

TEST_F(GameAnalyticsHandlersTest, MediationErrorCodesMapToAdErrors) {
    using E = ga::AdError;
    // The codes are matched one by one, not by range: 524 and 526 give UnableToPrecache, while 525
    // between them is Unknown. Codes outside the table, such as 0, 204 and negative ones, are
    // Unknown too.
    struct Case {
        int32_t code;
        E error;
    } cases[] = {{508, E::InternalError},   {509, E::NoFill},         {510, E::InternalError},
                 {520, E::Offline},         {524, E::UnableToPrecache}, {526, E::UnableToPrecache},
                 {1022, E::InvalidRequest}, {1023, E::InvalidRequest}, {1036, E::InvalidRequest},
                 {1037, E::InvalidRequest}, {204, E::Unknown},         {-5001, E::Unknown},
                 {0, E::Unknown},           {525, E::Unknown}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(GameAnalyticHelper::GetAdError(ErrorInfo(EErrorFromType::MaxSdk, c.code, "")), c.error);
        // The code numbers have a meaning only when the error comes from MaxSdk. With another
        // source even 509 stays Unknown, so the source has to be looked at before the code.
        EXPECT_EQ(GameAnalyticHelper::GetAdError(ErrorInfo(EErrorFromType::Unknown, c.code, "")), E::Unknown);
    }
}

TEST_F(GameAnalyticsHandlersTest, NativeAdStepsAreDesignEventsWithAnInfoLine) {
    DebugLogger::SetEnabledOverride(false);  // the info lines do not depend on the build
    NativeAdEventHandler_GameAnalytics h;
    const ErrorInfo e(EErrorFromType::MaxSdk, 204, "none");
    // One step of the native ad: op is the name used in both the event id and the log line, arg is
    // the placement or unit, and log is the rest of the line. A failure shows its source and code
    // in the log only.
    struct Case {
        std::function<void()> send;
        const char* op;
        const char* arg;
        std::string log;
    } cases[] = {
        {[&] { h.Load("main"); }, "Load", "main", "placement: main"},
        {[&] { h.FailedToLoad("main", e); }, "FailedToLoad", "main", "placement: main,  errorFrom: MaxSdk,  errorCode: 204"},
        {[&] { h.Loaded("main"); }, "Loaded", "main", "placement: main"},
        {[&] { h.Prompt("main"); }, "Prompt", "main", "placement: main"},
        {[&] { h.Start("main"); }, "Start", "main", "placement: main"},
        {[&] { h.FailedToStart("main", e); }, "FailedToStart", "main",
         "placement: main,  errorFrom: MaxSdk,  errorCode: 204"},
        {[&] { h.Show("main"); }, "Show", "main", "placement: main"},
        {[&] { h.FailedToShow("main", ErrorInfo()); }, "FailedToShow", "main",
         "placement: main,  errorFrom: Unknown,  errorCode: 0"},
        {[&] { h.Complete("main"); }, "Complete", "main", "placement: main"},
        {[&] { h.FailedToComplete("main", e); }, "FailedToComplete", "main",
         "placement: main,  errorFrom: MaxSdk,  errorCode: 204"},
        {[&] { h.Click("unit"); }, "Click", "unit", "adUnitId: ****"},
        {[&] { h.RevenuePaid("unit", RevenuePaidInfo()); }, "RevenuePaid", "unit", "placement: unit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        c.send();
        // The id is built from a fixed first part, the step and the argument, for example
        // NativeAd:Load:main, and carries no value.
        EXPECT_EQ(Params(), V{std::string(R"({"eventId":"NativeAd:)") + c.op + ":" + c.arg + "\"}"});
        // Each case has to give exactly one event and one line; both looks are needed, because the
        // two marks move separately.
        EXPECT_EQ(Lines(), V{std::string("[AnalyticsV2.NativeAdEventHandler_GameAnalytics.") + c.op + "] " + c.log});
    }
}

// --- design, funnel, resource ----------------------------------------------------------------

TEST_F(GameAnalyticsHandlersTest, DesignFunnelAndResourceEvents) {
    DesignEventHandler_GameAnalytics d;
    FunnelEventHandler_GameAnalytics f;
    ResourceEventHandler_GameAnalytics r;
    // The parts of a design event are joined with colons, from one part up to four. Without a
    // number the value field is missing altogether, instead of being 0.
    d.SendEvent("Main", "ISVC");
    d.SendEvent("PC");
    // The numbers used here, such as 1.5 and 0.25, are exact in binary. A float like 0.1 would
    // show extra digits once widened, and the text comparison would fail.
    d.SendEvent("PC", 1.5f);
    d.SendEvent("Main", "ISVC", 2.0f);
    d.SendEvent("a", "b", "c");
    d.SendEvent("a", "b", "c", 0.25f);
    d.SendEvent("a", "b", "c", "d");
    d.SendEvent("a", "b", "c", "d", -1.0f);
    EXPECT_EQ(Params(), (V{R"({"eventId":"Main:ISVC"})", R"({"eventId":"PC"})", R"({"eventId":"PC","value":1.5})",
                           R"({"eventId":"Main:ISVC","value":2.0})", R"({"eventId":"a:b:c"})",
                           R"({"eventId":"a:b:c","value":0.25})", R"({"eventId":"a:b:c:d"})",
                           R"({"eventId":"a:b:c:d","value":-1.0})"}));

    // The category first, the log text, then the action.
    f.SendFunnelEvent(EFunnelCategory::Normal, EFunnelAction::Start, "UMP_Start");
    EXPECT_EQ(Params(), V{R"({"eventId":"Normal:UMP_Start:Start"})"});
    // This is the first look at the log in this test, so it also shows that the eight design
    // events above wrote no line of this kind.
    EXPECT_EQ(Lines(), V{"[Korvane.AnalyticsV2.Funnel.GameAnalytics.SendFunnelEvent] Normal:UMP_Start:Start"});

    // The amount is passed as a whole number and journaled as a decimal one, so 120 becomes 120.0.
    // An empty item id is kept as an empty text.
    r.Source("coin", 120, "stage_clear", "reward");
    r.Sink("gem", 3, "revive", "");
    EXPECT_EQ(Params(), (V{R"({"flow":"Source","currency":"coin","amount":120.0,"itemType":"stage_clear","itemId":"reward"})",
                           R"({"flow":"Sink","currency":"gem","amount":3.0,"itemType":"revive","itemId":""})"}));
}

// --- the stage funnel ------------------------------------------------------------------------

TEST_F(GameAnalyticsHandlersTest, FunnelCoversTheFirstStagesOnly) {
    StageEventHandler_Funnel h;
    // Runs one stage past the default limit of 5, so stage 6 leaves no trace. The start of stage 1
    // is reported as FirstOpen, while its end has the usual name, Level001.
    for (int stage = 1; stage <= 6; ++stage) {
        h.StartStage(stage);
        h.FailStage(stage);  // never reported
        h.CompleteStage(stage, 100);
    }
    EXPECT_EQ(Params(), (V{R"({"eventId":"Tutorial:FirstOpen:Start"})", R"({"eventId":"Tutorial:Level001:End"})",
                           R"({"eventId":"Tutorial:Level002:Start"})", R"({"eventId":"Tutorial:Level002:End"})",
                           R"({"eventId":"Tutorial:Level003:Start"})", R"({"eventId":"Tutorial:Level003:End"})",
                           R"({"eventId":"Tutorial:Level004:Start"})", R"({"eventId":"Tutorial:Level004:End"})",
                           R"({"eventId":"Tutorial:Level005:Start"})", R"({"eventId":"Tutorial:Level005:End"})"}));

    // First open needs world 1 too; the typed forms have their own texts.
    struct Case {
        const char* name;
        std::function<void()> send;
        const char* eventId;
    } cases[] = {
        {"world 2 stage 1", [&] { h.StartStage(2, 1); }, "Tutorial:World002_Level001:Start"},
        {"world 1 stage 1", [&] { h.StartStage(1, 1, "hard"); }, "Tutorial:FirstOpen:Start"},
        {"world and state", [&] { h.CompleteStage(2, 5, "hard", 3); }, "Tutorial:World002_Level005_hard:End"},
        {"stage type, first", [&] { h.StartStage("stage", 1); }, "Tutorial:FirstOpen:Start"},
        {"stage type", [&] { h.CompleteStage("stage", 1, 0); }, "Tutorial:stage001:End"},
        {"both types", [&] { h.StartStage("world", 2, "stage", 5); }, "Tutorial:world002_stage005:Start"},
        {"both types, first", [&] { h.StartStage("world", 1, "stage", 1, "hard"); }, "Tutorial:FirstOpen:Start"},
        {"both types and state", [&] { h.CompleteStage("world", 2, "stage", 5, "hard", 1); },
         "Tutorial:world002_stage005_hard:End"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.send();
        EXPECT_EQ(Params(), V{std::string(R"({"eventId":")") + c.eventId + "\"}"});
    }
    // The limit applies to the stage number, whatever the world is: stage 6 is left out both in
    // world 2 and in world 1.
    h.StartStage(2, 6);
    h.CompleteStage("world", 1, "stage", 6, 0);
    EXPECT_TRUE(Params().empty());

    // Padding is a minimum, and the last stage is read at each call.
    EXPECT_EQ(StageEventHandler_Funnel::MakeEventLog(1234), "Level1234");
    // The three digits do not include the sign, so -5 becomes -005 with four characters.
    EXPECT_EQ(StageEventHandler_Funnel::MakeEventLog(-5), "Level-005");
    UseSettingsAsset(R"({"AutoFunnelLastStage":12})");
    // The last stage is included: with a limit of 12, stage 12 is reported and stage 13 is not.
    // The handler was made before the asset changed and still follows the new limit.
    h.CompleteStage(12, 0);
    h.StartStage(13);
    EXPECT_EQ(Params(), V{R"({"eventId":"Tutorial:Level012:End"})"});
}

// --- the SDK stand-in ------------------------------------------------------------------------

TEST_F(GameAnalyticsHandlersTest, TimersCountRealTimeButNotPauses) {
    // Starts a frame that lasts the given seconds, with the same length for both arguments, so a
    // test moves time without waiting.
    auto advance = [](double seconds) { engine::Time::BeginFrame(seconds, seconds); };
    ga::StartTimer("rv");
    advance(1.25);
    ga::PauseTimer("rv");
    advance(10);
    ga::ResumeTimer("rv");
    advance(0.5);
    // Counts 1.25 s before the pause and 0.5 s after it, 1.75 s in all, returned as 1750
    // milliseconds. The 10 s in between are left out.
    EXPECT_EQ(ga::StopTimer("rv"), 1750);
    EXPECT_EQ(ga::StopTimer("rv"), 0);  // stopped timers are gone
    EXPECT_EQ(ga::StopTimer("never"), 0);

    // Nothing reaches a service that is not ready: no event, no timer.
    pa::SetReady(pa::Service::GameAnalytics, false);
    // Ignored because the service is off, so no timer by this name exists later, and the 2 seconds
    // that follow are not counted anywhere.
    ga::StartTimer("late");
    advance(2);
    StageEventHandler_GameAnalytics().StartStage(1);
    DesignEventHandler_GameAnalytics().SendEvent("PC");
    // Switched on again before the timer is stopped, so the 0 below means there is no such timer,
    // not merely that the service is off.
    pa::SetReady(pa::Service::GameAnalytics, true);
    EXPECT_EQ(ga::StopTimer("late"), 0);
    // Also covers the stage and design calls made while the service was off; they are not held
    // back and sent once it is ready.
    EXPECT_EQ(Params(), V{});
}

// --- through the facade ----------------------------------------------------------------------

TEST_F(GameAnalyticsHandlersTest, FacadeAttachesTheHandlersInOrder) {
    // Init attaches the handlers and may write to the journal itself, so the look after it
    // discards those entries.
    AnalyticsSender::Init();
    Sent();
    // One call reaches two handlers and gives two events, which is why the eight calls here lead
    // to nine entries.
    AnalyticsSender::StageEvent().StartStage(1);  // the progression handler comes before the funnel
    AnalyticsSender::AdsRewardedVideoEvent().Complete("revive");
    AnalyticsSender::NativeAdEvent().Show("main");
    AnalyticsSender::ResourceEvent().Source("coin", 5, "shop", "pack");
    AnalyticsSender::FunnelEvent().SendFunnelEvent(EFunnelCategory::Normal, EFunnelAction::End, "step");
    AnalyticsSender::DesignEvent().SendEvent("Main", "PC");
    AnalyticsSender::AdsInterstitialEvent().Show("levelend");
    AnalyticsSender::AdsBannerEvent().Loaded("bottom");
    // Looks once for all calls, so the list checks the order across the handlers as well as each
    // event.
    EXPECT_EQ(Params(),
              (V{R"({"status":"Start","progression01":"stage_1"})", R"({"eventId":"Tutorial:FirstOpen:Start"})",
                 R"({"adAction":"RewardReceived","adType":"RewardedVideo","adSdkName":"applovin","adPlacement":"revive"})",
                 R"({"eventId":"NativeAd:Show:main"})",
                 R"({"flow":"Source","currency":"coin","amount":5.0,"itemType":"shop","itemId":"pack"})",
                 R"({"eventId":"Normal:step:End"})", R"({"eventId":"Main:PC"})",
                 R"({"adAction":"Show","adType":"Interstitial","adSdkName":"applovin","adPlacement":"levelend"})",
                 R"({"adAction":"Loaded","adType":"Banner","adSdkName":"applovin","adPlacement":"bottom"})"}));
}

}  // namespace

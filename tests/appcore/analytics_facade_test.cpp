/*
 * Exercises the analytics facade from a call on AnalyticsSender, through a delegator and its
 * handlers, to the platform services. The services write their calls as JSON lines to a journal in
 * the test's save folder, and the fixture's helpers read that file back for comparison. Sender,
 * readiness, version and resource path are process-wide, so the fixture sets them up before a test
 * and puts them back after it. Preferences and captured log lines are the other outputs checked.
 * Delegator mechanics are tested apart from the services, with recording handlers that write to a
 * list in memory.
 */
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "FirebaseJournal.h"
#include "SaveFolderFixture.h"
#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/AnalyticsV2/DebugLogger.h"
#include "appcore/AnalyticsV2/Delegator/Delegators.h"
#include "appcore/Core/App.h"
#include "appcore/Core/User.h"
#include "engine/core/Application.h"
#include "platform/analytics/AnalyticsPlatform.h"

using namespace Korvane::Core::AnalyticsV2;
using Json = nlohmann::ordered_json;
namespace pa = platform::analytics;

namespace {

// The helpers that read the journal parse the whole file again on each call and return a snapshot,
// so a result holds everything since the test began or since the journal was last removed. Take a
// new one after each send.
class AnalyticsFacadeTest : public ashgrove_test::SaveFolderFixture {
protected:
    // The base class goes first because it prepares the folder the rest works in. The version is
    // pinned to 1.2.0 since the build parameter and the first-seen version tests compare against
    // that exact text.
    void SetUp() override {
        SaveFolderFixture::SetUp();
        AnalyticsSender::Reset();
        // Cleared apart from Reset(), which leaves the token source in place: the first-open test
        // calls Reset() several times and still relies on the function it installed.
        AnalyticsSender::FirstOpenToken = nullptr;
        pa::ResetReadiness();
        DebugLogger::SetEnabledOverride(true);
        savedVersion = engine::Application::version();
        engine::Application::SetVersion("1.2.0");
    }
    void TearDown() override {
        AnalyticsSender::Reset();
        // The first-open test installs a lambda that refers to its own local variable, so it must
        // be gone before another test initialises the sender and calls it.
        AnalyticsSender::FirstOpenToken = nullptr;
        pa::ResetReadiness();
        Korvane::Core::App::SetIsInitedFirebase(false);
        Korvane::Core::User::Release();
        DebugLogger::SetEnabledOverride(std::nullopt);
        engine::Application::SetVersion(savedVersion);
        // UseSettingsAsset() may have pointed this into the test's own folder, which must not
        // carry over to the next test.
        engine::Paths::SetResourcePath("");
        SaveFolderFixture::TearDown();
    }

    // Firebase needs two switches, its service readiness and the App flag. Clearing the App flag
    // alone is enough to stop Firebase events, as the first-show test does.
    static void AllReady() {
        for (auto s : {pa::Service::GameAnalytics, pa::Service::Firebase, pa::Service::Adjust, pa::Service::ByteBrew})
            pa::SetReady(s, true);
        Korvane::Core::App::SetIsInitedFirebase(true);
    }

    // Every journal line so far.
    std::vector<Json> Journal() const {
        // A journal that does not exist yet gives an empty list, because the stream fails and the
        // loop never runs. A line that is not valid JSON makes parse() throw and fails the test.
        // The ordered Json type keeps the keys as written, which the comparisons of dump() text
        // depend on.
        std::vector<Json> out;
        std::ifstream in(In(pa::kJournalFileName));
        for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
        return out;
    }
    // What the handlers sent, in journal order: stand-in handler calls ("<handler class>.<operation>"),
    // SDK calls ("<service>.<operation>") and the GameAnalytics events ("GameAnalytics.<event call>");
    // the facade's own SDK controls stay out.
    std::vector<std::string> HandlerCalls() const {
        // A dot in the call name marks an entry to keep as it is, such as
        // "ByteBrew.NewCustomEvent". For GameAnalytics the "New" prefix separates events from
        // controls: NewDesignEvent is kept, Initialize and SetCustomDimension01 are not.
        // Firebase's LogEvent and Adjust's TrackEvent have no dot and do not appear here; use
        // ServiceCalls() for those.
        std::vector<std::string> out;
        for (const auto& j : Journal()) {
            const std::string call = j["call"];
            if (call.find('.') != std::string::npos)
                out.push_back(call);
            else if (j["service"] == "GameAnalytics" && call.rfind("New", 0) == 0)
                out.push_back("GameAnalytics." + call);
        }
        return out;
    }
    // What reached the services: stand-in handler calls as they are, Firebase events as
    // "Firebase.LogEvent <name>", attribution calls as "Adjust.<call>", GameAnalytics events as
    // "GameAnalytics.<call>" and ByteBrew's calls as they are.
    std::vector<std::string> ServiceCalls() const {
        std::vector<std::string> out;
        for (const auto& j : Journal()) {
            const std::string call = j["call"];
            // Tested first, so a call naming a handler class is kept whole whichever service its
            // line gives. The branches below add the service name where the call lacks it, and
            // Firebase also gets the event name because its events share the one call LogEvent.
            if (call.find("Handler_") != std::string::npos)
                out.push_back(call);
            else if (j["service"] == "Firebase" && call == "LogEvent")
                out.push_back("Firebase.LogEvent " + j["params"]["name"].get<std::string>());
            else if (j["service"] == "Adjust")
                out.push_back("Adjust." + call);
            else if (j["service"] == "GameAnalytics" && call.rfind("New", 0) == 0)
                out.push_back("GameAnalytics." + call);
            else if (j["service"] == "ByteBrew" && call.rfind("ByteBrew.", 0) == 0)
                out.push_back(call);
        }
        return out;
    }
    // Keeps journal order. The namespace must be spelled out on the inner call, since inside the
    // class the plain name finds this method instead.
    std::vector<ashgrove_test::FirebaseEvent> FirebaseEvents(const std::string& name) const {
        std::vector<ashgrove_test::FirebaseEvent> out;
        for (auto& e : ashgrove_test::FirebaseEvents(In(pa::kJournalFileName)))
            if (e.name == name) out.push_back(std::move(e));
        return out;
    }
    // Matches the call name alone, not the service. ByteBrew's names carry their own prefix, so
    // "NewProgressionEvent" and "ByteBrew.NewProgressionEvent" do not mix.
    std::vector<Json> Calls(const std::string& call) const {
        std::vector<Json> out;
        for (const auto& j : Journal())
            if (j["call"] == call) out.push_back(j);
        return out;
    }

    // A resource folder holding only the given analytics settings asset (none when empty).
    void UseSettingsAsset(const std::string& text) {
        resources = dir / "res";
        std::filesystem::create_directories(resources / "Korvane");
        // One test may call this several times on the same folder. Without the removal, an empty
        // text would leave the previous asset in place and the missing-file case would load it.
        std::filesystem::remove(resources / "Korvane/AnalyticsV2Settings.json");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the sender can read it.
        if (!text.empty()) std::ofstream(resources / "Korvane/AnalyticsV2Settings.json") << text;
        engine::Paths::SetResourcePath(resources.string());
    }

    std::string savedVersion;
    std::filesystem::path resources;
};

// --- set-up ------------------------------------------------------------------------------

TEST_F(AnalyticsFacadeTest, FirstAccessorInitialisesEverythingOnce) {
    // Asking for the state must not start anything: both checks run before the first accessor and
    // expect an untouched sender.
    EXPECT_FALSE(AnalyticsSender::IsInited());
    EXPECT_EQ(AnalyticsSender::Settings(), nullptr);

    // The accessor alone triggers initialisation. The explicit Init() and the second accessor that
    // follow must add nothing to the journal.
    AnalyticsSender::CustomEvent();
    EXPECT_TRUE(AnalyticsSender::IsInited());
    AnalyticsSender::Init();
    AnalyticsSender::StageEvent();

    std::vector<std::string> sdkCalls;
    for (const auto& j : Journal())
        sdkCalls.push_back(j["service"].get<std::string>() + "." + j["call"].get<std::string>());
    // An exact match proves both the order and that nothing ran twice: three initialisations would
    // otherwise give up to twelve entries instead of four. Only GameAnalytics is started by the
    // facade, so Firebase is still not ready below.
    EXPECT_EQ(sdkCalls,
              (std::vector<std::string>{"GameAnalytics.UseBuildFromApplicationSettings", "GameAnalytics.Initialize",
                                        "GameAnalytics.SubscribeAdImpressions", "GameAnalytics.SetCustomDimension01"}));
    EXPECT_EQ(Journal()[0]["params"]["build"], "1.2.0");
    EXPECT_TRUE(pa::IsReady(pa::Service::GameAnalytics));
    EXPECT_FALSE(pa::IsReady(pa::Service::Firebase));

    EXPECT_TRUE(Logged("<color=#ff8855>[AnalyticsV2.Sender.LoadSettings]</color> 셋팅 파일 로드에 성공했습니다."));
    const AnalyticsV2Settings* s = AnalyticsSender::Settings();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->UseStageAutoFunnel);
    EXPECT_EQ(s->AutoFunnelLastStage, 5);
    EXPECT_EQ(s->StageSettings.Prefix_Stage, "stage");
    EXPECT_EQ(s->StageSettings.AdjustKey_World, "world");
}

TEST_F(AnalyticsFacadeTest, SettingsAssetDecidesTheStageFunnel) {
    struct Case {
        const char* name;
        std::string asset;
        bool loaded;
        bool funnel;
    } cases[] = {
        {"funnel off", R"({"type":"x","fields":{"UseStageAutoFunnel":false,"StageSettings":{"Prefix_Stage":"lv"}}})",
         true, false},
        {"funnel on", R"({"type":"x","fields":{"UseStageAutoFunnel":true}})", true, true},
        {"asset missing: defaults", "", false, true},
        {"not a settings object", "[1,2]", false, true},
    };
    // Each case needs a fresh sender because settings are read at initialisation, and cleared log
    // lines so that Logged() cannot match a message from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyticsSender::Reset();
        lines.clear();
        UseSettingsAsset(c.asset);

        const auto* handlers = AnalyticsSender::StageEvent().Handlers();
        ASSERT_NE(handlers, nullptr);
        // The five stage handlers are GameAnalytics, Firebase, Adjust, the stage funnel and
        // ByteBrew; switching the funnel off leaves four. When no settings load, Settings() stays
        // null but the funnel is still on, so the handler list falls back to the defaults.
        EXPECT_EQ(handlers->size(), c.funnel ? 5u : 4u);
        EXPECT_EQ(AnalyticsSender::Settings() != nullptr, c.loaded);
        EXPECT_EQ(Logged("[AnalyticsV2.Sender.LoadSettings] 셋팅 파일을 로드하지 못했습니다."), !c.loaded);
    }
    // A field the asset leaves out keeps its default; one it gives is read.
    AnalyticsSender::Reset();
    // The asset must be in place after Reset() and before Init(), which reads it. This first case
    // gives only the stage prefix, so the world prefix and the last funnel stage show the
    // defaults.
    UseSettingsAsset(cases[0].asset);
    AnalyticsSender::Init();
    ASSERT_NE(AnalyticsSender::Settings(), nullptr);
    EXPECT_EQ(AnalyticsSender::Settings()->StageSettings.Prefix_Stage, "lv");
    EXPECT_EQ(AnalyticsSender::Settings()->StageSettings.Prefix_World, "world");
    EXPECT_EQ(AnalyticsSender::Settings()->AutoFunnelLastStage, 5);
}

// --- the fixed order of handlers ---------------------------------------------------------

TEST_F(AnalyticsFacadeTest, EachDelegatorReachesItsServicesInTheFixedOrder) {
    // All services must be up, since an event for a service that is not ready is dropped and its
    // entry would be missing from the expected order.
    AllReady();
    struct Case {
        const char* kind;
        std::function<void()> send;
        std::vector<std::string> calls;
    } cases[] = {
        {"stage",
         [] { AnalyticsSender::StageEvent().StartStage(3); },
         {"GameAnalytics.NewProgressionEvent", "Firebase.LogEvent level_start", "Adjust.TrackEvent",
          "GameAnalytics.NewDesignEvent",  // the stage funnel
          "ByteBrew.NewProgressionEvent"}},
        {"interstitial",
         [] { AnalyticsSender::AdsInterstitialEvent().Show("p"); },
         {"GameAnalytics.NewAdEvent", "Firebase.LogEvent ad_interstitial", "Adjust.TrackEvent",
          "ByteBrew.TrackAdEvent", "ByteBrew.NewCustomEvent"}},
        {"rewarded",
         [] { AnalyticsSender::AdsRewardedVideoEvent().Complete("p"); },
         {"GameAnalytics.NewAdEvent", "Firebase.LogEvent ad_rewarded", "ByteBrew.TrackAdEvent",
          "ByteBrew.NewCustomEvent"}},
        {"banner",
         [] { AnalyticsSender::AdsBannerEvent().Click("unit"); },
         {"GameAnalytics.NewAdEvent", "Firebase.LogEvent ad_banner", "ByteBrew.NewCustomEvent"}},
        {"native",
         [] { AnalyticsSender::NativeAdEvent().Loaded("p"); },
         {"GameAnalytics.NewDesignEvent", "Firebase.LogEvent ad_native"}},
        {"resource",
         [] { AnalyticsSender::ResourceEvent().Sink("", 10, "", ""); },
         {"GameAnalytics.NewResourceEvent", "Firebase.LogEvent spend_virtual_currency", "ByteBrew.NewCustomEvent"}},
        {"funnel",
         [] {
             // The arguments go in as category, action, name, but the event is built as category,
             // name, action: here "Normal:consent:Start", which is checked at the end of this
             // test.
             AnalyticsSender::FunnelEvent().SendFunnelEvent(Handlers::EFunnelCategory::Normal,
                                                            Handlers::EFunnelAction::Start, "consent");
         },
         {"GameAnalytics.NewDesignEvent", "ByteBrew.NewCustomEvent"}},
        {"custom",
         [] { AnalyticsSender::CustomEvent().Send("invalid_ver"); },
         {"Firebase.LogEvent invalid_ver", "ByteBrew.NewCustomEvent"}},
        {"design",
         [] { AnalyticsSender::DesignEvent().SendEvent("Main", "ISVC"); },
         {"GameAnalytics.NewDesignEvent", "ByteBrew.NewCustomEvent"}},
        {"notification",
         [] { AnalyticsSender::MobileNotificationEvent().Send("open", "daily"); },
         {"Firebase.LogEvent notification"}},
    };
    // The cases share one sender and one growing journal, so each compares only the entries added
    // after its own starting count. The set-up calls made by the first accessor do not disturb
    // this, because ServiceCalls() leaves them out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const size_t before = ServiceCalls().size();
        c.send();
        const auto all = ServiceCalls();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.calls);
    }
    // Arguments arrive unchanged, and each journal line names its service.
    const auto sink = FirebaseEvents("spend_virtual_currency");
    // The sink was sent with empty texts; they still arrive as parameters and are not left out.
    ASSERT_EQ(sink.size(), 1u);
    EXPECT_EQ(sink[0].parameters.dump(), R"({"virtual_currency_name":"","value":10,"placement":"","item_name":""})");
    const auto designs = Calls("NewDesignEvent");
    ASSERT_FALSE(designs.empty());
    EXPECT_EQ(designs[0]["service"], "GameAnalytics");
    // The stage case runs first, so the first design event is the one from the stage funnel. Stage
    // 3 is padded to three digits, giving "Level003".
    EXPECT_EQ(designs[0]["params"]["eventId"], "Tutorial:Level003:Start");
    const auto byteBrew = Calls("ByteBrew.NewCustomEvent");
    EXPECT_EQ(std::count_if(byteBrew.begin(), byteBrew.end(),
                            [](const Json& j) {
                                return j["service"] == "ByteBrew" &&
                                       j["params"].dump() == R"({"name":"Normal:consent:Start"})";
                            }),
              1);
}

TEST_F(AnalyticsFacadeTest, ErrorPartsFormsReachEveryHandlerAsOneErrorRecord) {
    AllReady();
    auto& is = AnalyticsSender::AdsInterstitialEvent();
    // The error is given as separate parts. Where the text is left out, as in the first two calls,
    // the record carries an empty one.
    is.FailedToShow("levelend", EErrorFromType::Unknown, 0);
    is.FailedToStart("levelend", EErrorFromType::MaxSdk, -5001);
    is.FailedToLoad("levelend", EErrorFromType::MaxSdk, 204, "no fill");

    struct Case {
        const char* op;
        const char* errorInfo;
        const char* firebase;  // the error's source and code, never its text
    } cases[] = {
        {"FailedToShow", R"({"ErrorFromType":"Unknown","ErrorCode":0,"ErrorStr":""})",
         R"({"action":"fail_show","placement":"levelend","fail_platform":"Unknown","fail_code":"0"})"},
        {"FailedToStart", R"({"ErrorFromType":"MaxSdk","ErrorCode":-5001,"ErrorStr":""})",
         R"({"action":"fail_start","placement":"levelend","fail_platform":"MaxSdk","fail_code":"-5001"})"},
        {"FailedToLoad", R"({"ErrorFromType":"MaxSdk","ErrorCode":204,"ErrorStr":"no fill"})",
         R"({"action":"fail_load","placement":"levelend","fail_platform":"MaxSdk","fail_code":"204"})"},
    };
    const auto firebase = FirebaseEvents("ad_interstitial");
    ASSERT_EQ(firebase.size(), std::size(cases));
    // Entry i belongs to call i, so the cases must stay in the order of the three calls above.
    // Comparing dump() text also fixes the key order and shows that the code is sent as text,
    // "-5001" and not a number.
    for (size_t i = 0; i < firebase.size(); ++i) EXPECT_EQ(firebase[i].parameters.dump(), cases[i].firebase);
    // GameAnalytics takes each as one FailedShow with the error the record maps to.
    std::vector<std::string> gaErrors;
    // The three different operations collapse into one action here. Source, code and text make no
    // difference to the reported error: even MaxSdk with 204 and "no fill" comes out as Unknown.
    for (const auto& j : Calls("NewAdEvent")) {
        EXPECT_EQ(j["params"]["adAction"], "FailedShow");
        EXPECT_EQ(j["params"]["adPlacement"], "levelend");
        gaErrors.push_back(j["params"]["adError"]);
    }
    EXPECT_EQ(gaErrors, (std::vector<std::string>{"Unknown", "Unknown", "Unknown"}));
    // ByteBrew takes the error's parts as text parameters.
    const auto bb = Calls("ByteBrew.NewCustomEvent");
    ASSERT_EQ(bb.size(), 3u);
    // ByteBrew gets the operation's own name, "FailedToShow", where Firebase gets "fail_show". An
    // empty error text is still sent as a parameter.
    EXPECT_EQ(bb[0]["params"]["parameters"].dump(),
              R"({"action":"FailedToShow","placement":"levelend","error_type":"Unknown","error_code":"0","error_str":""})");
    EXPECT_EQ(bb[1]["params"]["parameters"]["error_code"], "-5001");
    EXPECT_EQ(bb[2]["params"]["parameters"]["error_str"], "no fill");
}

// --- readiness ---------------------------------------------------------------------------

TEST_F(AnalyticsFacadeTest, ServiceNotReadyDropsTheEventAndNeverReplaysIt) {
    auto& custom = AnalyticsSender::CustomEvent();  // GameAnalytics is ready from here, the others are not
    custom.Send("early");
    // Custom events go to Firebase and ByteBrew, both still down, so the ready GameAnalytics does
    // not receive this one either.
    EXPECT_TRUE(HandlerCalls().empty());
    EXPECT_TRUE(Logged(
        "[Korvane.AnalyticsV2.CustomEventHandler_Firebase.SendCustomEvent] Stop. not inited firebase. eventName: early"));

    // Design events go to GameAnalytics and ByteBrew. One service being down drops only its own
    // copy, so the GameAnalytics event still goes out.
    AnalyticsSender::DesignEvent().SendEvent("Main", "PC");
    EXPECT_EQ(HandlerCalls(), std::vector<std::string>{"GameAnalytics.NewDesignEvent"});

    // Only ByteBrew comes up here. Firebase stays down to the end, which is why its event list is
    // still empty in the last check.
    pa::SetReady(pa::Service::ByteBrew, true);
    custom.Send("late");
    const auto calls = Calls("ByteBrew.NewCustomEvent");
    ASSERT_EQ(calls.size(), 1u);  // "early" is gone for good
    EXPECT_EQ(calls[0]["params"]["name"], "late");
    EXPECT_TRUE(ashgrove_test::FirebaseEvents(In(pa::kJournalFileName)).empty());
}

TEST_F(AnalyticsFacadeTest, DebugLinesOnlyWhenEnabled) {
    DebugLogger::Log("Sender", "Probe", "on");
    DebugLogger::SetEnabledOverride(false);
    DebugLogger::Log("Sender", "Probe", "off");
    EXPECT_TRUE(Logged("[Korvane.AnalyticsV2.Sender.Probe] on"));
    // The count covers the shared prefix, so exactly one line means the "off" call wrote nothing
    // at all, whatever its text.
    EXPECT_EQ(Count(engine::LogType::Log, "[Korvane.AnalyticsV2."), 1u);
}

// --- delegator mechanics, with recording handlers ------------------------------------------

struct Recorder final : Handlers::IAdsEventHandler {
    Recorder(std::string n, std::vector<std::string>* l, bool t = false) : name(std::move(n)), log(l), throws(t) {}
    void Note(const std::string& what) {
        // Noted before the throw, so a broken handler's call still shows in the log and the test
        // can see that it was reached.
        log->push_back(name + ":" + what);
        if (throws) throw std::runtime_error("broken handler");
    }
    static std::string E(const ErrorInfo& e) {
        // Gives "source/code/text". An empty text leaves the trailing slash, as in "MaxSdk/3/".
        return std::string(ToString(e.ErrorFromType)) + "/" + std::to_string(e.ErrorCode) + "/" + e.ErrorStr;
    }
    void Load(const std::string& p) override { Note("Load " + p); }
    void FailedToLoad(const std::string& p, const ErrorInfo& e) override { Note("FailedToLoad " + p + " " + E(e)); }
    void Loaded(const std::string& p) override { Note("Loaded " + p); }
    void Prompt(const std::string& p) override { Note("Prompt " + p); }
    void Start(const std::string& p) override { Note("Start " + p); }
    void FailedToStart(const std::string& p, const ErrorInfo& e) override { Note("FailedToStart " + p + " " + E(e)); }
    void Show(const std::string& p) override { Note("Show " + p); }
    void FailedToShow(const std::string& p, const ErrorInfo& e) override { Note("FailedToShow " + p + " " + E(e)); }
    void Complete(const std::string& p) override { Note("Complete " + p); }
    void FailedToComplete(const std::string& p, const ErrorInfo& e) override {
        Note("FailedToComplete " + p + " " + E(e));
    }
    void Click(const std::string& id) override { Note("Click " + id); }
    void RevenuePaid(const std::string& id, const RevenuePaidInfo& i) override {
        // std::to_string writes six decimals, so a revenue of 0.5 reads "0.500000". Only the
        // network name and the revenue are noted.
        Note("RevenuePaid " + id + " " + i.NetworkName + "/" + std::to_string(i.Revenue));
    }

    std::string name;
    std::vector<std::string>* log;
    bool throws;
};

// Every slot appends a recorder named after it; the Firebase one breaks when asked to.
class RecordingDelegator : public Delegator::AdsEventDelegator {
public:
    explicit RecordingDelegator(bool brokenFirebase = false) : broken(brokenFirebase) {}
    std::vector<std::string> log;

protected:
    // The base class's Init() calls these hooks and decides their order, so the sequence seen in
    // the log is the base class's and not that of the declarations here.
    void TryAddDummyHandler() override { Add(std::make_unique<Recorder>("Dummy", &log)); }
    void TryAddGameAnalyticsHandler() override { Add(std::make_unique<Recorder>("GA", &log)); }
    void TryAddFirebaseHandler() override { Add(std::make_unique<Recorder>("FB", &log, broken)); }
    void TryAddAdjust() override { Add(std::make_unique<Recorder>("Adjust", &log)); }
    void TryAddFunnel() override { Add(std::make_unique<Recorder>("Funnel", &log)); }
    void TryAddByteBrew() override { Add(std::make_unique<Recorder>("BB", &log)); }
    bool broken;
};

TEST_F(AnalyticsFacadeTest, DelegatorCallsItsHandlersFirstToLastWithTheSameArguments) {
    RecordingDelegator d;
    d.Show("before init");  // no list yet: nothing happens
    EXPECT_TRUE(d.log.empty());
    EXPECT_EQ(d.Handlers(), nullptr);

    d.Init();
    d.Init();  // the list is built once
    ASSERT_EQ(d.Handlers()->size(), 6u);

    // The two failure calls pass source and code only; the handlers must receive one ErrorInfo
    // with an empty text, hence "Unknown/0/" and "MaxSdk/3/" below.
    d.FailedToShow("p", EErrorFromType::Unknown, 0);
    d.FailedToStart("p", EErrorFromType::MaxSdk, 3);
    d.RevenuePaid("unit", RevenuePaidInfo("net", "unit", "p", "np", 0.5));
    const std::vector<std::string> order = {"Dummy", "GA", "FB", "Adjust", "Funnel", "BB"};
    const std::vector<std::string> ops = {"FailedToShow p Unknown/0/", "FailedToStart p MaxSdk/3/",
                                          "RevenuePaid unit net/0.500000"};
    // Operations form the outer loop and handlers the inner one: an operation reaches all six
    // handlers before the next begins, 3 x 6 = 18 entries in all.
    std::vector<std::string> expected;
    for (const auto& op : ops)
        for (const auto& h : order) expected.push_back(h + ":" + op);
    EXPECT_EQ(d.log, expected);

    // Release() drops the list and returns the delegator to its state before Init(), where calls
    // do nothing.
    d.Release();
    EXPECT_EQ(d.Handlers(), nullptr);
    d.log.clear();
    d.Click("x");
    EXPECT_TRUE(d.log.empty());
}

TEST_F(AnalyticsFacadeTest, AThrowingHandlerNeitherFailsTheCallerNorStopsTheOthers) {
    RecordingDelegator d(/*brokenFirebase=*/true);
    d.Init();
    EXPECT_NO_THROW(d.Complete("rv"));
    // "FB" is the recorder that throws. Its line is there because it notes first, and the three
    // after it prove that the loop went on.
    EXPECT_EQ(d.log, (std::vector<std::string>{"Dummy:Complete rv", "GA:Complete rv", "FB:Complete rv",
                                               "Adjust:Complete rv", "Funnel:Complete rv", "BB:Complete rv"}));
    // The exception is caught in the delegator and logged once, with the operation's name and the
    // exception's own text.
    EXPECT_EQ(Count(engine::LogType::Exception, "[AnalyticsV2.Delegator.Complete] broken handler"), 1u);
}

// --- preferences -------------------------------------------------------------------------

TEST_F(AnalyticsFacadeTest, FirstSeenVersionGivesNewUntilAnUpdate) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        const char* dimension;
        const char* storedAfter;
    } cases[] = {
        {"fresh install", std::nullopt, "NEW", "1.2.0"},
        {"same version again", "1.2.0", "NEW", "1.2.0"},
        {"updated since the first run", "1.1.0", "OLD", "1.1.0"},
    };
    // "C_V" holds the first version seen and is written only when missing. With 1.1.0 stored and
    // 1.2.0 running the two differ, so the player is OLD, and 1.1.0 stays stored so that later
    // starts give OLD as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyticsSender::Reset();
        engine::PlayerPrefs::DeleteAll();
        // Removing the journal lets the check below expect exactly one dimension call for each
        // case.
        std::filesystem::remove(In(pa::kJournalFileName));
        // Must come after DeleteAll() and before Init(), which compares the stored version with
        // the running one.
        if (c.stored) engine::PlayerPrefs::SetString("C_V", *c.stored);

        AnalyticsSender::Init();
        const auto dims = Calls("SetCustomDimension01");
        ASSERT_EQ(dims.size(), 1u);
        EXPECT_EQ(dims[0]["params"]["value"], c.dimension);
        EXPECT_EQ(engine::PlayerPrefs::GetString("C_V"), c.storedAfter);
    }
}

TEST_F(AnalyticsFacadeTest, FirstOpenEventWaitsForTheAttributionServiceAndGoesOutOncePerToken) {
    std::optional<std::string> token = "fo_tok";
    // Captures the variable by reference, so each later assignment to token changes what the next
    // initialisation sees.
    AnalyticsSender::FirstOpenToken = [&] { return token; };

    // As in the game: the facade is up before start-up has started the attribution service.
    AnalyticsSender::Init();
    // With Adjust down, nothing is sent and no mark is stored either. A mark set now would lose
    // the event for good.
    EXPECT_TRUE(Calls("TrackEvent").empty());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("fo_tok"));
    pa::SetReady(pa::Service::Adjust, true);
    AnalyticsSender::OnAttributionStarted();
    // The mark is a preference named by the token itself. It makes the second
    // OnAttributionStarted() below do nothing.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("fo_tok"), 1);
    EXPECT_TRUE(Logged("[Korvane.AnalyticsV2.Sender.SendFirstOpenEvent] token: fo_tok"));
    AnalyticsSender::OnAttributionStarted();

    // Reset() does not touch preferences, so the mark for "fo_tok" still holds and this start
    // sends nothing. As the service is already up, Init() alone is enough to send, which "fo_tok2"
    // shows at the end.
    AnalyticsSender::Reset();  // a later start with the same token, the service already up
    AnalyticsSender::Init();
    token = "";  // an empty token, then none, sends nothing
    AnalyticsSender::Reset();
    AnalyticsSender::Init();
    token = std::nullopt;
    AnalyticsSender::Reset();
    AnalyticsSender::Init();
    token = "fo_tok2";  // a new token is a new first open
    AnalyticsSender::Reset();
    AnalyticsSender::Init();

    std::vector<std::string> sent;
    for (const auto& j : Calls("TrackEvent")) sent.push_back(j["params"]["token"]);
    EXPECT_EQ(sent, (std::vector<std::string>{"fo_tok", "fo_tok2"}));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(""));
}

TEST_F(AnalyticsFacadeTest, FirstShowFlagsClearPerAdKindOnItsFirstShow) {
    AllReady();
    // "action placement is_first" of each event of an ad kind.
    auto sent = [&](const std::string& event) {
        std::vector<std::string> out;
        for (const auto& e : FirebaseEvents(event))
            out.push_back(e.parameters["action"].get<std::string>() + " " + e.parameters["placement"].get<std::string>() +
                          " " + std::to_string(e.parameters["is_first"].get<int64_t>()));
        return out;
    };
    auto& is = AnalyticsSender::AdsInterstitialEvent();
    auto& rv = AnalyticsSender::AdsRewardedVideoEvent();

    // The flag is cleared by the show, yet the show itself still goes out as first. So load,
    // loaded and show of "a" carry 1, and from the load of "b" on the value is 0.
    is.Load("a");
    is.Loaded("a");
    is.Show("a");
    // The default of -1 tells a stored 0 apart from a missing key.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("av2_ieh_if", -1), 0);
    is.Load("b");
    is.Click("unit");
    // Rewarded ads have a flag of their own, so the interstitial show does not affect it. A load
    // does not clear it, hence the key is still missing below.
    rv.Load("c");
    EXPECT_EQ(sent("ad_interstitial"),
              (std::vector<std::string>{"load a 1", "loaded a 1", "show a 1", "load b 0", "click unit 0"}));
    EXPECT_EQ(sent("ad_rewarded"), std::vector<std::string>{"load c 1"});
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("av2_reh_if"));

    // A show while Firebase is not ready sends nothing there and still clears that kind's flag.
    Korvane::Core::App::SetIsInitedFirebase(false);
    AnalyticsSender::AdsBannerEvent().Show("banner-unit");
    EXPECT_TRUE(FirebaseEvents("ad_banner").empty());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("av2_beh_if", -1), 0);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("av2_naeh_if"));
}

// --- user properties ---------------------------------------------------------------------

TEST_F(AnalyticsFacadeTest, UserPropertiesKeepTheirKindAndOrder) {
    // Text, whole numbers and fractions are kept as separate kinds, so "k" can exist once as a
    // number and once as text without one replacing the other.
    AnalyticsSender::AddUserProperty("t1", std::string("a"));
    AnalyticsSender::AddUserProperty("k", 5);
    AnalyticsSender::AddUserProperty("k", std::string("text k"));
    AnalyticsSender::AddUserProperty("d", 0.25);
    AnalyticsSender::AddUserProperty("t2", std::string("b"));
    AnalyticsSender::AddUserProperty("t1", std::string("a2"));  // replaced in place
    AnalyticsSender::AddUserProperty("n", int64_t{7});

    std::vector<pa::FirebaseParameter> fb;
    AnalyticsSender::TryAppendUserPropertiesToFBParam(&fb);
    AnalyticsSender::TryAppendUserPropertiesToFBParam(nullptr);
    std::vector<std::string> names;
    for (const auto& p : fb) names.push_back(p.name);
    // Text comes first, then whole numbers, then fractions, each in the order first added.
    // Replacing "t1" keeps its place, so "a2" is at index 0, the number 5 at index 3 and 0.25 at
    // index 5.
    EXPECT_EQ(names, (std::vector<std::string>{"t1", "k", "t2", "k", "n", "d"}));
    EXPECT_EQ(std::get<std::string>(fb[0].value), "a2");
    EXPECT_EQ(std::get<int64_t>(fb[3].value), 5);
    EXPECT_EQ(std::get<double>(fb[5].value), 0.25);

    nlohmann::ordered_map<std::string, std::string> dict;
    AnalyticsSender::TryAppendUserPropertiesTo(dict);
    Json asJson(dict);
    // A text map has room for one "k", and the text value wins over the number 5. The keys come
    // out sorted by name, not in the order they were added, and numbers become text.
    EXPECT_EQ(asJson.dump(), R"({"d":"0.25","k":"text k","n":"7","t1":"a2","t2":"b"})");

    AnalyticsSender::RemoveUserProperty("k", 5);  // the whole-number "k" only
    // The append call adds to whatever the list holds, so the earlier parameters must be cleared
    // first.
    fb.clear();
    AnalyticsSender::TryAppendUserPropertiesToFBParam(&fb);
    names.clear();
    for (const auto& p : fb) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"t1", "k", "t2", "n", "d"}));
}

TEST_F(AnalyticsFacadeTest, SentEventMarksAreOnePreferenceEach) {
    EXPECT_FALSE(AnalyticsSender::IsSendedEvent("tutorial"));
    AnalyticsSender::SetSendedEvent("tutorial");
    EXPECT_TRUE(AnalyticsSender::IsSendedEvent("tutorial"));
    // The event name is used as the preference key without a prefix, so it shares one key space
    // with the sender's other preferences, such as "C_V" and the first-open tokens.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tutorial"), 1);
}

}  // namespace

// Start-up in-process: the loading scene from the shipped resources, stepped frame by frame, with
// the SDK stand-ins scripted through the platform config.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "SaveFolderFixture.h"
#include "ads/AppOpenAdManager.h"
#include "appcore/ABTest/ByteBrewABTestHelper.h"
#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/BuildTools/BuildSetting.h"
#include "appcore/Core/AdServiceLinks.h"
#include "appcore/Core/App.h"
#include "appcore/Core/Loader.h"
#include "appcore/Core/SlackLogger.h"
#include "appcore/Core/User.h"
#include "appcore/Scenes/GameScenes.h"
#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Helper.h"
#include "appcore/Statics/Records.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Find.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/PlatformConfig.h"
#include "engine/runtime/Systems.h"
#include "gameplay/GameStateManager.h"
#include "platform/StandIn.h"
#include "platform/analytics/AnalyticsPlatform.h"
#include "platform/attribution/Adjust.h"
#include "platform/firebase/Firebase.h"
#include "platform/remoteconfig/ByteBrew.h"
#include "platform/social/Facebook.h"
#include "tests/fixtures/WholeGameReset.h"

namespace {

using Korvane::Core::App;
using Korvane::Core::Loader;
using nlohmann::ordered_json;

// Fixed step, so that waits given in seconds become exact frame counts: a budget of 5.0 s is 300
// frames.
constexpr double kDt = 1.0 / 60.0;

// {key: section}, built step by step: a braced {{key, json}} can read as a copy of an array.
ordered_json Config(const char* key, const ordered_json& section) {
    // For example, Config("firebase", {{"delaySeconds", 9.0}}) gives {"firebase": {"delaySeconds":
    // 9.0}}.
    ordered_json config = ordered_json::object();
    config[key] = section;
    return config;
}

void ResetGame() { ashgrove_test::ResetAppCore(); }

// Boot loads the loading scene with scripted service behaviour, and the tests step frames from
// there. A log hook notes the frame in which each line first appeared and how often it came, so
// the order and timing of start-up can be checked from its log alone.
class StartupTest : public ashgrove_test::SaveFolderFixture {
protected:
    void SetUp() override {
        SaveFolderFixture::SetUp();
        engine::Paths::SetResourcePath("");
        engine::Resources::UnloadAll();
        engine::World::Reset();
        engine::FrameLoop::ResetSystems();
        engine::InstallEngineSystems();
        engine::Time::Reset();
        engine::Application::ResetQuit();
        engine::Screen::SetSize(engine::Screen::kVirtualWidth, engine::Screen::kVirtualHeight);
        ResetGame();
        // Cleared by hand because some tests call TearDown and SetUp again for each case, on the
        // same fixture object.
        frameOf.clear();
        counts.clear();
        lines.clear();
        frameHook = engine::Debug::AddLogHook([this](const std::string& text, const std::string&, engine::LogType) {
            // Only the first frame is kept, while each call is counted: a line logged in frames 3
            // and 9 has frame 3 and count 2.
            if (!frameOf.count(text)) frameOf[text] = engine::Time::frameCount();
            counts[text]++;
        });
    }
    void TearDown() override {
        // The hook refers to this fixture, so it is taken out first and does not hear what the
        // shutdown logs.
        engine::Debug::RemoveLogHook(frameHook);
        ashgrove_test::ShutDownGame(ResetGame);
        SaveFolderFixture::TearDown();
    }

    void Boot(ordered_json platformConfig = ordered_json::object()) {
        // The config has to be in place before the scene loads, because loading already starts the
        // app object and with it the services.
        engine::PlatformConfig::Set(std::move(platformConfig));
        engine::SceneManager::SetBuildList(Ashgrove::GameScenes::BuildList());
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0));
    }
    void Run(int frames) {
        // Ends early once the game has asked to quit. RunUntil below has no such check and is
        // limited by its frame count only.
        for (int i = 0; i < frames && !engine::Application::isQuitRequested(); ++i) engine::FrameLoop::Step(kDt);
    }
    // Runs until `line` was logged, at most `maxFrames`; false when it never came.
    bool RunUntil(const std::string& line, int maxFrames) {
        // A line logged at any time since SetUp counts, so waiting for one that has already come
        // returns true without a step.
        for (int i = 0; i < maxFrames && !frameOf.count(line); ++i) engine::FrameLoop::Step(kDt);
        return frameOf.count(line) > 0;
    }
    int FrameOf(const std::string& line) const {
        auto it = frameOf.find(line);
        // The mark for "never logged" is -1 and not 0, because frame 0 is a real answer: the app's
        // Awake line comes before the first step.
        return it == frameOf.end() ? -1 : it->second;
    }
    int CountOf(const std::string& line) const {
        auto it = counts.find(line);
        return it == counts.end() ? 0 : it->second;
    }

    std::map<std::string, int> frameOf;
    std::map<std::string, int> counts;
    int frameHook = 0;
};

TEST_F(StartupTest, ChainTakesOneStepPerFrame) {
    Boot();
    // The chain needs only about 14 frames when every service answers promptly, so 60 is a
    // generous limit.
    ASSERT_TRUE(RunUntil("[Korvane.App.Start] End", 60));
    const int b = FrameOf("[Korvane.App.Start] Begin");
    ASSERT_GE(b, 0);
    // Offsets from the chain's first frame: the consent stub answers on the next frame, the ad
    // service's step ends in its own frame and then waits one more, the A/B service initialises
    // and refreshes one frame each, Firebase answers one frame after the request.
    const std::pair<const char*, int> expected[] = {
        {"[Korvane.App.Start] Proc ADJUST. Begin", 1},
        {"[Korvane.App.Start] Proc Facebook. Begin", 2},
        {"[Korvane.App.Start] Proc Statics. Begin", 3},
        {"[Korvane.App.Start] Proc Statics. End", 3},
        {"[Korvane.App.Start] Proc AudioManager. Begin", 3},
        {"[Korvane.App.Start] Proc Analytics v2. Begin", 4},
        {"[Korvane.App.Start] Proc AdManager. Begin", 5},
        {"[Korvane.App.Start] Proc AdManager. End", 5},
        {"[Korvane.App.Start] Proc Advertiser Tracking. Facebook. enabled: True. Begin", 6},
        {"[Korvane.App.Start] Proc Update RemoteConfig. with GA. Not USE", 7},
        {"[Korvane.App.Start] Proc Update RemoteConfig. With ByteBrew. Begin", 8},
        {"[Korvane.App.Start] Proc Update RemoteConfig. With ByteBrew. Call ByteBrewABTestHelper.UpdateRemoveConfig",
         9},
        {"[Korvane.App.Start] Proc Update RemoteConfig. With ByteBrew. End", 10},
        {"[Korvane.App.Start] Proc MobileNotification. Not USE", 10},
        {"[Korvane.App.Start] Proc AppOpenAd. Begin", 10},
        {"[Korvane.App.Start] Proc Init Firebase. Begin", 11},
        {"[Korvane.App.Start] Proc Init Firebase. End", 13},
        {"[Korvane.App.Start] Proc. Foot tail", 14},
        {"[Korvane.App.Start] End", 14},
    };
    // Offsets from "Begin" are compared, not absolute frames, so the table holds wherever the
    // chain happens to start.
    for (const auto& [line, offset] : expected) EXPECT_EQ(FrameOf(line), b + offset) << line;
    // Logged while LoadSceneNow was still running, before the first step.
    EXPECT_EQ(FrameOf("[Korvane.App.Awake] Proc. UMP call."), 0);
    EXPECT_TRUE(App::IsInitialized());
    EXPECT_TRUE(App::IsInitedFirebase());
    EXPECT_FALSE(App::IsWaitingUMPProc());
    EXPECT_EQ(Korvane::Ads::AppOpenAdManager::Instance().IsAdAvailable(), false);
    EXPECT_TRUE(platform::social::FB::AdvertiserTrackingEnabled());
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    // The placeholder attribution token is empty: the service is not started.
    EXPECT_FALSE(platform::attribution::Adjust::LastConfig().has_value());
    // The step leaves before its "End" line when there is no token, although its "Begin" line is
    // in the table above.
    EXPECT_EQ(CountOf("[Korvane.App.Start] Proc ADJUST. End"), 0);
    // The row comes from the data loaded in the Statics step, so finding it shows that the tables
    // were filled.
    EXPECT_TRUE(Korvane::Statics::DataBase::Get<Korvane::Statics::RemoteConfig>("IS_INTERVAL") != nullptr);
}

// One budget of 5.0 s covers both the wait for initialisation and the wait for the refresh. In the
// third case initialising takes 3 s, about 180 frames, which leaves about 120 for the callback.
// The total stays at 300 or 301, where a fresh budget for the second wait would give about 480.
TEST_F(StartupTest, RemoteConfigBudgetCoversBothWaits) {
    struct Case {
        const char* name;
        ordered_json section;
        const char* timeoutLine;
        // Whether the chain got as far as asking for the refresh. It does so only once the service
        // has initialised, so the first case expects false.
        bool asksForRefresh;
    };
    const Case cases[] = {
        {"never initialises", {{"neverReady", true}}, "[Korvane.App.Co_UpdateRemoteConfigWithByteBrew] STOP. Timeout",
         false},
        {"never calls back", {{"neverCallBack", true}},
         "[Korvane.App.Start] Proc Update RemoteConfig. With ByteBrew. Stop. Timeout", true},
        {"initialises late, then never calls back", {{"initDelaySeconds", 3.0}, {"neverCallBack", true}},
         "[Korvane.App.Start] Proc Update RemoteConfig. With ByteBrew. Stop. Timeout", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a newly started game. The first TearDown matches the framework's own
        // SetUp, and the framework's final TearDown matches the last SetUp here.
        TearDown();
        SetUp();
        Boot(Config("remoteConfig", c.section));
        // At most 20 s of frames, far more than the budget, so a wait without an end fails here
        // and does not hang.
        ASSERT_TRUE(RunUntil("[Korvane.App.Start] End", 20 * 60));
        const int begin = FrameOf("[Korvane.App.Start] Proc Update RemoteConfig. With ByteBrew. Begin");
        const int stop = FrameOf(c.timeoutLine);
        // A line that never came would give -1 and make the difference below meaningless.
        ASSERT_GE(stop, 0);
        // 5.0 s of 1/60 s frames: the budget is below 0 after the 300th or 301st frame.
        EXPECT_GE(stop - begin, 300);
        EXPECT_LE(stop - begin, 301);
        EXPECT_EQ(CountOf(c.timeoutLine), 1);
        EXPECT_EQ(CountOf("[Korvane.App.Start] Proc Update RemoteConfig. With ByteBrew. Call "
                          "ByteBrewABTestHelper.UpdateRemoveConfig") > 0,
                  c.asksForRefresh);
        // The chain goes on at once.
        EXPECT_EQ(FrameOf("[Korvane.App.Start] Proc MobileNotification. Not USE"), stop);
    }
}

TEST_F(StartupTest, LateRemoteConfigAnswerStillOverlaysAndFires) {
    int fired = 0;
    App::AddOnChangedRemoteConfig([&fired] { ++fired; });
    // The answer takes 7 s and the step gives up after 5 s, so the chain ends about 2 s before the
    // new value arrives.
    Boot(Config("remoteConfig", {{"refreshDelaySeconds", 7.0}, {"values", {{"IS_INTERVAL", "45"}}}}));
    ASSERT_TRUE(RunUntil("[Korvane.App.Start] End", 10 * 60));
    EXPECT_EQ(CountOf("[Korvane.App.Start] Proc Update RemoteConfig. With ByteBrew. Stop. Timeout"), 1);
    // The timeout alone must not notify anyone, since nothing has changed yet.
    EXPECT_EQ(fired, 0);
    // The step is long gone when the answer comes.
    Run(4 * 60);
    // The 4 s just run more than cover the 2 s still open. The callback works without the step
    // that asked for it, and it reports a change.
    EXPECT_EQ(CountOf("[Korvane.App.Start] Proc Update RemoteConfig. With ByteBrew. Callback "
                      "ByteBrewABTestHelper.UpdateRemoveConfig. isChanged: True"),
              1);
    EXPECT_EQ(fired, 1);
    auto row = Korvane::Statics::DataBase::Get<Korvane::Statics::RemoteConfig>("IS_INTERVAL");
    ASSERT_TRUE(row);
    // The row in the loaded table now holds the value from the service, so later readers get it
    // without doing anything themselves.
    EXPECT_EQ(row->value, "45");
}

TEST_F(StartupTest, FirebaseOutcomes) {
    // `initedAtEnd` is checked when the step ends and `initedLater` 8 s afterwards. They differ
    // only in the last case, where the answer comes after the wait was given up.
    struct Case {
        const char* name;
        ordered_json section;
        int endAfterFrames;  // from the request to "End"; -1: about 15 s
        bool initedAtEnd;
        bool initedLater;
        const char* error;
    };
    // Covers a prompt success, a prompt refusal that logs an error, no answer at all, and an
    // answer after 20 s against a wait of about 15 s.
    const Case cases[] = {
        {"available", ordered_json::object(), 2, true, true, nullptr},
        {"failure status", {{"status", "UnavailableOther"}}, 2, false, false,
         "Could not resolve all Firebase dependencies UnavailableOther"},
        {"never answers", {{"neverAnswers", true}}, -1, false, false, nullptr},
        {"answers after the budget", {{"delaySeconds", 20.0}}, -1, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Boot(Config("firebase", c.section));
        ASSERT_TRUE(RunUntil("[Korvane.App.Start] Proc Init Firebase. End", 20 * 60));
        const int took = FrameOf("[Korvane.App.Start] Proc Init Firebase. End") -
                         FrameOf("[Korvane.App.Start] Proc Init Firebase. Begin");
        if (c.endAfterFrames >= 0) {
            EXPECT_EQ(took, c.endAfterFrames);
        } else {
            // The wait is about 15 s, and 15 times 60 is 900 frames; up to two more are allowed
            // for the steps around it.
            EXPECT_GE(took, 900);
            EXPECT_LE(took, 902);
        }
        EXPECT_EQ(App::IsInitedFirebase(), c.initedAtEnd);
        // Analytics may use Firebase only once it has initialised, so its readiness has to agree
        // with the app's flag.
        EXPECT_EQ(platform::analytics::IsReady(platform::analytics::Service::Firebase), c.initedAtEnd);
        // After the 15 s wait this brings the total to about 23 s, past the 20 s delay of the late
        // answer.
        Run(8 * 60);
        // Start-up counts as finished in every case, whether Firebase came up or not.
        EXPECT_TRUE(App::IsInitialized());
        EXPECT_EQ(App::IsInitedFirebase(), c.initedLater);
        if (c.error) {
            EXPECT_EQ(Count(engine::LogType::Error, c.error), 1u);
        }
    }
}

TEST_F(StartupTest, SecondAppObjectTakesNoPart) {
    Boot();
    // Three frames in, the first app is in the middle of its chain, so the second one appears
    // while start-up is still running.
    Run(3);
    App* first = App::singleton();
    ASSERT_NE(first, nullptr);
    engine::GameObject* second = engine::GameObject::Create("App (2)");
    // The object is expected to be destroyed within the next frames, and the Ref can still be
    // asked then.
    const engine::Ref<engine::GameObject> secondRef(second);
    second->AddComponent<App>();
    // The newcomer does not take over the singleton, not even for the frames until it is
    // destroyed.
    EXPECT_EQ(App::singleton(), first);
    Run(2);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(CountOf("[Korvane.App.Start] Begin"), 1);
    // One log hook: an error reaches the crash reporter's log once.
    platform::firebase::Crashlytics::Reset();
    // If the second app had added a log hook of its own, the line would appear twice below.
    engine::Debug::LogError("boom");
    EXPECT_EQ(platform::firebase::Crashlytics::Lines(), std::vector<std::string>{"boom"});
    // The first app's chain must run to its end undisturbed by the second object.
    ASSERT_TRUE(RunUntil("[Korvane.App.Start] End", 60));
}

TEST_F(StartupTest, LogHookTakesErrorsAndExceptionsOnly) {
    // Has to come before Boot. The chat reporter sends nothing in a release build, so the count
    // checks below would fail.
    UseDevelopmentBuild();
    Boot();
    Run(1);
    struct Case {
        engine::LogType type;
        bool reaches;
    };
    for (const Case c : {Case{engine::LogType::Log, false}, Case{engine::LogType::Warning, false},
                         Case{engine::LogType::Assert, false}, Case{engine::LogType::Error, true},
                         Case{engine::LogType::Exception, true}}) {
        // Both receivers are emptied for each type, so the counts of 0 or 1 belong to the single
        // line written next.
        platform::firebase::Crashlytics::Reset();
        Korvane::Core::SlackLogger::ResetCounts();
        engine::Debug::Write(c.type, "line");
        EXPECT_EQ(platform::firebase::Crashlytics::Lines().size(), c.reaches ? 1u : 0u) << static_cast<int>(c.type);
        // A development build: the chat reporter gets them too.
        EXPECT_EQ(Korvane::Core::SlackLogger::SendCount(), c.reaches ? 1 : 0) << static_cast<int>(c.type);
    }
}

TEST_F(StartupTest, LoadingScreenBudgetAndMainScene) {
    std::vector<std::string> steps;
    // Set before Boot, because the steps run on their own while the "Main" scene comes up, and all
    // of them have to be caught.
    Ashgrove::GameStateManager::OnInitStep = [&steps](const char* s) { steps.emplace_back(s); };
    Boot();
    ASSERT_TRUE(RunUntil("[Korvane.Loader.Start] End", 12 * 60));
    const int bar = FrameOf("[Korvane.Loader.CO_Loading] Proc. Bar Show");
    const int logo = FrameOf("[Korvane.Loader.CO_Loading] Proc. UI Directing");
    // About 1 s of logo and 1 s of fade.
    EXPECT_NEAR((bar - logo) * kDt, 2.0, 0.1);
    // Start-up was done before the bar showed; no ad loads, so the two ad waits spend the whole
    // budget of 5.0 s and the drain has nothing left.
    const int done = FrameOf("[Korvane.Loader.Start] isDone TRUE");
    // The tolerance of 0.1 s is six frames, enough for the single frames lost between the steps of
    // the loading screen.
    EXPECT_NEAR((done - bar) * kDt, 5.0, 0.1);
    EXPECT_TRUE(Loader::IsDone());
    // The completion callback is empty once loading is done, so nothing can run it a second time.
    EXPECT_FALSE(Loader::OnLoadComplete);
    EXPECT_TRUE(Logged("[Korvane.Loader.ShowAppOpenAdIfAvailable] return. Invalid stage or Off open app ads"));

    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Main");
    auto* root = Ashgrove::GameStateManager::Instance();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Ashgrove::GameStateManager::Mode(), Ashgrove::EGameMode::Main);
    EXPECT_EQ(Ashgrove::GameStateManager::State(), Ashgrove::EGameState::Ready);
    // The order matters as well as the set: the vector comparison fails if two steps change
    // places.
    EXPECT_EQ(steps, (std::vector<std::string>{"EffectPool", "CurrencyRegenerator", "RVRewardManager",
                                               "EventRVRewardManager", "SkinManager", "CameraManager",
                                               "IngameManager", "WorldRankingManager"}));
    EXPECT_EQ(CountOf("Ready"), 1);
    // The game scene is ready while the loading screen still covers it; "isDone TRUE" comes later.
    EXPECT_LT(FrameOf("Ready"), done);
    // The app object outlives the loading scene; the loading screen is gone.
    EXPECT_NE(App::singleton(), nullptr);
    // The loading screen is removed a little after it reports done. The search below includes
    // inactive objects, so merely hiding it would not be enough.
    Run(2);
    EXPECT_EQ(engine::FindObjectOfType<Loader>(true), nullptr);
    ASSERT_TRUE(std::filesystem::exists(In(Korvane::Core::ExtensionMethod::EncodeToBase64("UserData"))));

    EXPECT_EQ(Ashgrove::GameStateManager::PrePlayGameMode(), Ashgrove::EGameMode::Unknown);
    // Walks through one round by hand: Ready, Playing, End. The mode last played is Unknown before
    // the round and Main after it.
    root->OnStart();
    EXPECT_EQ(Ashgrove::GameStateManager::State(), Ashgrove::EGameState::Playing);
    root->OnEnd();
    EXPECT_EQ(Ashgrove::GameStateManager::State(), Ashgrove::EGameState::End);
    EXPECT_EQ(Ashgrove::GameStateManager::PrePlayGameMode(), Ashgrove::EGameMode::Main);
}

TEST_F(StartupTest, StartsWithoutAdServices) {
    // Nothing installed for the ad services: the consent and ad-manager steps still report done,
    // the loading screen's ad waits spend the budget, and the Main scene comes up.
    const Korvane::Core::AdServiceLinks installed = Korvane::Core::AdServiceLinks::Current();
    // Current() gives access to the shared links themselves, so this empties them for the whole
    // process. The copy taken just before is what makes it possible to put them back.
    Korvane::Core::AdServiceLinks::Current() = {};
    Boot();
    // The result is stored and not asserted at once: a failing ASSERT would leave the test before
    // the links are restored and so upset the tests that follow.
    const bool done = RunUntil("[Korvane.Loader.Start] isDone TRUE", 12 * 60);
    Korvane::Core::AdServiceLinks::Current() = installed;
    ASSERT_TRUE(done);
    EXPECT_FALSE(App::IsWaitingUMPProc());
    EXPECT_TRUE(App::IsInitialized());
    // With no ad manager installed there is nothing to wait for, so the step begins and ends in
    // one frame.
    EXPECT_EQ(FrameOf("[Korvane.App.Start] Proc AdManager. End"), FrameOf("[Korvane.App.Start] Proc AdManager. Begin"));
    EXPECT_EQ(CountOf("[Korvane.App.Start] Proc AppOpenAd. End"), 1);
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Main");
}

TEST_F(StartupTest, SlowStartUpSpendsTheBudgetInTheAppWait) {
    // Firebase answers after 9 s: the bar has been waiting about 7 s when the scene loads.
    Boot(Config("firebase", {{"delaySeconds", 9.0}}));
    // The limit is 12 s: Firebase takes 9 s, and the scene has to load after that.
    ASSERT_TRUE(RunUntil("[Korvane.Loader.Start] isDone TRUE", 12 * 60));
    // The loading screen's budget ran out while it waited for start-up. The two ad waits and the
    // final timer therefore find nothing left and pass in the same frame.
    const int apps = FrameOf("[Korvane.Loader.CO_Loading] Proc. APP_OPEN_ADS");
    EXPECT_EQ(FrameOf("[Korvane.Loader.CO_Loading] Proc. AD_MONETIZATION"), apps);
    EXPECT_EQ(FrameOf("[Korvane.Loader.CO_Loading] Proc. finish timer"), apps);
    // Once the waits are through, at most one more frame goes by before loading is reported as
    // done.
    EXPECT_LE(FrameOf("[Korvane.Loader.Start] isDone TRUE") - apps, 1);
}

TEST_F(StartupTest, SecondGameStateManagerStaysInert) {
    Boot();
    ASSERT_TRUE(RunUntil("Ready", 12 * 60));
    auto* first = Ashgrove::GameStateManager::Instance();
    engine::GameObject* go = engine::GameObject::Create("GameStateManager (2)");
    auto* second = go->AddComponent<Ashgrove::GameStateManager>();
    // The error is logged as soon as the component is added, before any frame runs.
    EXPECT_EQ(Count(engine::LogType::Error, "GameStateManager를 2개 이상 생성하려고 합니다."), 1u);
    Run(2);
    EXPECT_EQ(Ashgrove::GameStateManager::Instance(), first);
    // The second manager shares the static state with the first, so a call on it must change
    // nothing: the state stays Ready and does not become Playing.
    second->OnStart();
    EXPECT_EQ(Ashgrove::GameStateManager::State(), Ashgrove::EGameState::Ready);
    // Running a second set of start-up steps would have logged "Ready" again.
    EXPECT_EQ(CountOf("Ready"), 1);
}

TEST_F(StartupTest, ResumeActivatesTheSocialSdkAfterMoreThanFiveSeconds) {
    Boot();
    ASSERT_TRUE(RunUntil("[Korvane.App.Start] End", 60));
    App* app = App::singleton();
    // All simulated times are measured from this one moment, so the length of a pause does not
    // depend on how fast the test runs.
    const engine::DateTime t0 = engine::Clock::Now();
    struct Case {
        double pausedSeconds;
        int activations;
    };
    // The limit itself is excluded: a pause of exactly 5.0 s activates nothing, 5.5 s does, and a
    // long pause still activates only once.
    for (const Case c : {Case{5.0, 0}, Case{5.5, 1}, Case{120.0, 1}}) {
        // The counter goes on from start-up and from earlier cases, so only the difference is
        // compared.
        const int before = platform::social::FB::ActivateCount();
        engine::Clock::SetFixed(t0);
        app->OnApplicationPause(true);
        engine::Clock::SetFixed(t0.AddSeconds(c.pausedSeconds));
        app->OnApplicationPause(false);
        EXPECT_EQ(platform::social::FB::ActivateCount() - before, c.activations) << c.pausedSeconds;
    }
}

TEST(StartupRules, ReleaseVersionText) {
    const std::pair<const char*, bool> cases[] = {{"1.4.0", true},   {"2.10.0", true}, {"1.4.1", false},
                                                  {"1.4", false},    {"1.4.0.1", false}, {"1.4.00", false},
                                                  {"", false}};
    for (const auto& [text, ok] : cases) EXPECT_EQ(App::IsValidReleaseVersion(text), ok) << text;
    // The promo rule is a different one and looser: "2.00" passes here although it has only two
    // parts.
    const std::pair<const char*, bool> promo[] = {{"1.4.0", true}, {"1.4.1", false}, {"1.4.x", false}, {"2.00", true}};
    for (const auto& [text, ok] : promo) EXPECT_EQ(Loader::IsPromoVersion(text), ok) << text;
}

TEST(StartupRules, AttributionSecret) {
    // The first number becomes the secret's id and the other four fill `info` in order, so info[0]
    // is 2345678901 and info[3] is 5. That first value is above 2147483647, the 32-bit signed
    // limit, so the entries have to be wider.
    auto s = App::ParseAdjustSecret("(1, 2345678901, -3, 4, 5)");
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->secretId, 1);
    EXPECT_EQ(s->info[0], 2345678901LL);
    EXPECT_EQ(s->info[1], -3);
    EXPECT_EQ(s->info[3], 5);
    // Exactly five numbers are needed. The list has too few, one that is not a number, a single
    // value, an empty text, six values, and an empty place between two commas.
    for (const char* bad : {"(1, 2, 3, 4)", "(1, 2, x, 4, 5)", "1", "", "1,2,3,4,5,6", "(1,,3,4,5)"})
        EXPECT_FALSE(App::ParseAdjustSecret(bad).has_value()) << bad;
}

TEST(StartupRules, ResolutionShortSide) {
    // Holds the screen size, the limit asked for and the size expected in return. The limit
    // applies to the shorter side, whichever that is, and the longer side follows in proportion.
    struct Case {
        int w, h;
        App::ResolutionType type;
        int ew, eh;
    };
    // 1080x1920 at 900 gives 1920 * 900 / 1080 = 1600. In the landscape row the height is the
    // short side, so the width becomes 1920 * 720 / 1080 = 1280. A 720 wide screen is not enlarged
    // to 900. For 2340 the exact result is 1950, but the table pins 1949, so a change in the order
    // of the arithmetic or in its rounding shows up here.
    const Case cases[] = {
        {1080, 1920, App::ResolutionType::_900, 900, 1600},
        {1080, 2340, App::ResolutionType::_900, 900, 1949},
        {720, 1600, App::ResolutionType::_900, 720, 1600},
        {1920, 1080, App::ResolutionType::_720, 1280, 720},
        {1080, 1920, App::ResolutionType::_1080, 1080, 1920},
        {1080, 1920, App::ResolutionType::Native, 1080, 1920},
    };
    for (const Case& c : cases) {
        // Replaces the source of the real screen size for one case. The lambda refers to the table
        // entry and does not copy it.
        App::CurrentResolution = [&c] { return App::Resolution{c.w, c.h, true}; };
        App::SetResolution(c.type);
        auto r = App::LastResolution();
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->width, c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(r->height, c.eh) << c.w << "x" << c.h;
        EXPECT_TRUE(r->fullScreen);
    }
    // Takes the replaced size source out of the app's statics while `cases` still exists, so that
    // no later call reaches into it.
    App::ResetStatics();
}

// The gauge widens as the remaining budget falls from 5 s to 0. From 15 to 706 is 691 units, so
// half the budget gives 15 + 345.5 = 360.5. Values outside the range are held at the ends: -1
// gives the full width and 7 the starting one.
TEST(StartupRules, GaugeFollowsTheBudget) {
    const engine::Vector2 start{15, 30}, end{706, 30};
    EXPECT_FLOAT_EQ(Loader::GaugeSize(start, end, 5.0f).x, 15);
    EXPECT_FLOAT_EQ(Loader::GaugeSize(start, end, 2.5f).x, 15 + 691 * 0.5f);
    EXPECT_FLOAT_EQ(Loader::GaugeSize(start, end, -1.0f).x, 706);
    EXPECT_FLOAT_EQ(Loader::GaugeSize(start, end, 7.0f).x, 15);
    // The height is 30 at both ends and has to stay so in between.
    EXPECT_FLOAT_EQ(Loader::GaugeSize(start, end, 1.0f).y, 30);
}

}  // namespace

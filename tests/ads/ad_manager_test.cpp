// The ad manager facade: the interstitial gate, delivery of the adapter's answers on the main
// loop, one pending request per kind, and the state before start.
#include <algorithm>
#include <vector>

#include "ads/Adapter/ApplovinAdapter.h"
#include "ads/Adapter/EditorAdapter.h"
#include "engine/core/Application.h"
#include "tests/ads/AdsFixture.h"

using Korvane::Ads::AdManager;
using Code = Korvane::Ads::AdManager::Code;
using ads_test::Json;

namespace {

// Plugs a fake adapter into the static AdManager; the fake counts requests and keeps the
// callbacks, so a test decides when an ad ends and with what answer. Start() sets the factory
// before Init, because Init is what asks for the adapter. A request then passes a callback to the
// fake, the test calls it, and the caller hears the answer when Frame() runs the update. The gate
// tests need no adapter: they set remote rows and the last ad time, then read CheckInterstitial
// and its refusal lines. The manager's state is static, so tests that loop over cases clear what
// the previous case left.
class AdManagerTest : public ads_test::AdsTest {
protected:
    // Starts the service with a fake adapter and returns it.
    ads_test::FakeAdapter* Start() {
        auto owned = std::make_unique<ads_test::FakeAdapter>();
        // Taken before ownership moves to the manager. The object itself stays where it is on the
        // heap, so this pointer is good for as long as the manager keeps the adapter.
        ads_test::FakeAdapter* fake = owned.get();
        // A lambda that held the unique_ptr directly would be move-only, which std::function does
        // not accept; the shared holder makes it copyable. The first call empties the holder, so
        // this factory serves a single Init.
        auto keep = std::make_shared<std::unique_ptr<ads_test::FakeAdapter>>(std::move(owned));
        AdManager::AdapterFactory = [keep] { return std::unique_ptr<Korvane::Ads::Adapter::IAdapter>(std::move(*keep)); };
        AdManager::Init();
        return fake;
    }
    int Refusals(const std::string& text) const {
        return static_cast<int>(Count(engine::LogType::Log, "<color=#ff5555>[AdManager.CheckInterstitial]</color> " + text));
    }
};

// Stage 2 is refused with a start of 3 and stage 3 is admitted, so the bound is inclusive. The
// interval has a floor: with IS_INTERVAL 3, a wait of 4 s is still refused and 6 s passes, while
// the log prints the configured 3. Above the floor the row itself rules, so 59.5 s against 60 is
// refused.
TEST_F(AdManagerTest, GateRulesInOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> rows;
        int stage;
        double secondsSinceLastAd;
        bool allowed;
        const char* refusal;
    } cases[] = {
        {"missing rows switch it off", {}, 5, 100, false, "꺼져있는 상태 입니다."},
        {"off", {{"IS_ON", "0"}}, 5, 100, false, "꺼져있는 상태 입니다."},
        {"stage below the start", {{"IS_ON", "1"}, {"IS_START_LV", "3"}}, 2, 100, false,
         "노출 시작 스테이지에 도달하지 못했습니다. stage: 2"},
        {"stage at the start", {{"IS_ON", "1"}, {"IS_START_LV", "3"}}, 3, 100, true, nullptr},
        {"interval below the floor", {{"IS_ON", "1"}, {"IS_INTERVAL", "3"}}, 1, 4, false,
         "노출 쿨타임 중 입니다. timeSec: 4,  interval: 3"},
        {"past the floor", {{"IS_ON", "1"}, {"IS_INTERVAL", "3"}}, 1, 6, true, nullptr},
        {"interval above the floor", {{"IS_ON", "1"}, {"IS_INTERVAL", "60"}}, 1, 59.5, false,
         "노출 쿨타임 중 입니다. timeSec: 59.5,  interval: 60"},
        {"unparsable reads as 0", {{"IS_ON", "x"}}, 1, 100, false, "꺼져있는 상태 입니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdManager::ResetForTests();
        SetRemoteConfig(c.rows);
        // Three cases refuse with the same text, so the captured lines are emptied for a count of
        // 1 to belong to this case alone.
        lines.clear();
        // The refusal text carries the elapsed seconds, so the expected 4 and 59.5 hold only while
        // the clock stands still between this line and the check.
        Korvane::Core::User::LastAdTime() = engine::Clock::Now().AddSeconds(-c.secondsSinceLastAd);
        EXPECT_EQ(AdManager::CheckInterstitial(c.stage), c.allowed);
        if (c.refusal) {
            EXPECT_EQ(Refusals(c.refusal), 1);
        }
    }
}

// With "60;2" the checks fall at 0, 10, 20 and 30 s. The first opens the window with the counter
// at 0, the next two raise it to 1 and 2, and the fourth raises it to 3, which is over 2 and
// refused.
TEST_F(AdManagerTest, WindowAdmitsTheOpeningCheckAndMMore) {
    SetRemoteConfig({{"IS_ON", "1"}, {"IS_N_SECSHOW", "60;2"}});
    // Ten minutes since the last ad keep the interval rule out of the way, so a refusal here can
    // come only from the window.
    Korvane::Core::User::LastAdTime() = engine::Clock::Now().AddSeconds(-600);
    std::vector<bool> answers;
    for (int i = 0; i < 4; ++i) {
        answers.push_back(AdManager::CheckInterstitial(1));
        Later(10);
    }
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(AdManager::CurrentAdCounter(), 3);  // a refused check still counts
    EXPECT_EQ(Refusals("60 초당 2 번 노출 보다 많이 불렸습니다."), 1);
    // The loop ended at 40 s, so this check falls at 70 s. It opens a new window and puts the
    // counter back to 0.
    Later(30);  // more than 60 s after the window opened
    EXPECT_TRUE(AdManager::CheckInterstitial(1));
    EXPECT_EQ(AdManager::CurrentAdCounter(), 0);

    SetRemoteConfig({{"IS_ON", "1"}, {"IS_N_SECSHOW", "60"}});  // no second part: one check per window
    // This leaves the window opened by the last check. The first check below opens its own, and
    // the second, at the same instant, is already one too many.
    Later(61);
    EXPECT_TRUE(AdManager::CheckInterstitial(1));
    EXPECT_FALSE(AdManager::CheckInterstitial(1));
}

TEST_F(AdManagerTest, RefusedGateAnswersWithinTheCallAndAsksForALoad) {
    ads_test::FakeAdapter* fake = Start();
    SetRemoteConfig({{"IS_ON", "0"}});
    int done = 0;
    AdManager::ShowInterstitialByCondition([&] { ++done; }, "End_Game");
    EXPECT_EQ(done, 1);
    // The refusal is used to fetch an ad for a later try: none was ready, so one load is asked
    // for, but no show.
    EXPECT_EQ(fake->loads, 1);
    EXPECT_EQ(fake->interstitialRequests, 0);
    // The custom events trace how far the check came. IS_ON stops it at the ON step; a refusal by
    // stage goes one further, to ADFN_ISC_3_LV.
    EXPECT_EQ(Reports("Custom"), (std::vector<std::string>{"ADFN_ISC_S", "ADFN_ISC_1_CHECK", "ADFN_ISC_2_ON"}));

    fake->ready = true;  // a loaded ad is not loaded again
    AdManager::ShowInterstitialByCondition([&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_EQ(fake->loads, 1);
}

TEST_F(AdManagerTest, AllowedGateShowsAndReportsTheOutcome) {
    ads_test::FakeAdapter* fake = Start();
    OpenGate();
    struct Case {
        bool shown;
        std::vector<std::string> reports;
    } cases[] = {{true, {"Start:levelend", "Show:levelend"}},
                 {false, {"Start:levelend", "FailedToShow:levelend"}}};
    for (const Case& c : cases) {
        // Reports reads the journal file, so the reports of the previous case must go before the
        // lists are compared.
        std::filesystem::remove(In(platform::analytics::kJournalFileName));
        int done = 0;
        AdManager::ShowInterstitialByCondition([&] { ++done; });  // an empty placement is "levelend"
        ASSERT_TRUE(fake->interstitial);
        EXPECT_EQ(fake->lastPlacement, "levelend");
        fake->interstitial(c.shown);
        EXPECT_EQ(done, 0);  // recorded, delivered by the per-frame update
        Frame();
        EXPECT_EQ(done, 1);
        EXPECT_EQ(Reports("Interstitial"), c.reports);
        const auto custom = Reports("Custom");
        // ADFN_ISC_E is reported once for a shown ad and not at all for a failed one, although the
        // caller is called in both cases.
        EXPECT_EQ(std::count(custom.begin(), custom.end(), "ADFN_ISC_E"), c.shown ? 1 : 0);
    }
}

// The interstitial is answered first here, yet the rewarded callback runs first: the update
// delivers by kind, not by arrival.
TEST_F(AdManagerTest, AnswersOfOneFrameArriveRewardedFirst) {
    ads_test::FakeAdapter* fake = Start();
    std::vector<std::string> order;
    AdManager::ShowRewardedVideo([&](Code c) { order.push_back(std::string("rv:") + AdManager::ToString(c)); }, "p");
    AdManager::ShowInterstitial([&](bool shown) { order.push_back(shown ? "is:true" : "is:false"); }, "q");
    fake->interstitial(true);
    fake->rewarded(Code::REWARED);
    EXPECT_TRUE(order.empty());
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"rv:REWARED", "is:true"}));
    // More frames bring nothing new, so an answer is cleared once it is delivered.
    Frame(3);
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(AdManagerTest, ARequestWhileOneOfItsKindIsPendingIsRefusedAndTheFirstStillAnswered) {
    ads_test::FakeAdapter* fake = Start();
    std::vector<Code> first, second;
    AdManager::ShowRewardedVideo([&](Code c) { first.push_back(c); });
    AdManager::ShowRewardedVideo([&](Code c) { second.push_back(c); });
    // The refusal comes inside the call, with no frame in between, and the adapter is not asked.
    // The first caller's callback must not be overwritten, or its answer would be lost.
    EXPECT_EQ(second, std::vector<Code>{Code::FAIL});
    EXPECT_EQ(fake->rewardedRequests, 1);
    fake->rewarded(Code::SUCCESS);
    Frame();
    EXPECT_EQ(first, std::vector<Code>{Code::SUCCESS});

    AdManager::ShowRewardedVideo([&](Code c) { second.push_back(c); });  // free again
    EXPECT_EQ(fake->rewardedRequests, 2);
}

TEST_F(AdManagerTest, BeforeInitEverythingAnswersAtOnce) {
    std::vector<Code> rv;
    std::vector<bool> is;
    int gated = 0;
    AdManager::ShowRewardedVideo([&](Code c) { rv.push_back(c); });
    AdManager::ShowInterstitial([&](bool b) { is.push_back(b); });
    AdManager::ShowInterstitialByCondition([&] { ++gated; });
    EXPECT_EQ(rv, std::vector<Code>{Code::FAIL});
    EXPECT_EQ(is, std::vector<bool>{false});
    EXPECT_EQ(gated, 1);
    EXPECT_FALSE(AdManager::IsRewardedAdReady());
    EXPECT_FALSE(AdManager::IsInterstitialReady());
    AdManager::ShowBanner();
    EXPECT_FALSE(AdManager::IsVisibleBanner());
    // The trail ends before ADFN_ISC_1_CHECK: without a started service the gate is not consulted
    // and the caller is simply called.
    EXPECT_EQ(Reports("Custom"), std::vector<std::string>{"ADFN_ISC_S"});
}

TEST_F(AdManagerTest, InitOnceThenEveryCallOnlyAnswers) {
    ads_test::FakeAdapter* fake = Start();
    int calls = 0;
    // A second Init still calls its callback, so a caller waiting for it is not left hanging, but
    // it leaves the running adapter alone.
    AdManager::Init([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Logged("[Korvane.Admanager.Init] Stop. already inited"));
    EXPECT_EQ(fake->inits, 1);
    ASSERT_NE(AdManager::singleton(), nullptr);
    EXPECT_EQ(AdManager::singleton()->gameObject()->name(), "AdManager");
    EXPECT_EQ(platform::ads::StoreBidding::AppStoreUrl(),
              AdManager::STORE_PAGE_PREFIX + engine::Application::identifier());

    // The service survives a scene load; a second component goes.
    engine::SceneManager::LoadSceneNow(0);
    Frame();
    EXPECT_EQ(AdManager::CurrentAdapter(), fake);
    auto* extra = engine::GameObject::Create("AdManager (2)");
    extra->AddComponent<AdManager>();
    // Taken before the frame that removes the object. The Ref turns false when the object is
    // destroyed, where the raw pointer would dangle.
    engine::Ref<engine::GameObject> extraRef(extra);
    Frame();
    EXPECT_EQ(AdManager::CurrentAdapter(), fake);
    EXPECT_FALSE(extraRef);
}

// Of the choices tried, only "scripted" leads away from the mediation adapter. No choice and an
// unknown one both fall back to it, and the SDK key makes no difference.
TEST_F(AdManagerTest, MediationAdapterUnlessThePlatformFileAsksForTheScriptedOne) {
    struct Case {
        bool sdkKey;
        const char* choice;
        bool mediation;
    } cases[] = {{false, nullptr, true},        {true, nullptr, true},        {true, "scripted", false},
                 {false, "scripted", false},    {false, "mediation", true},   {false, "elsewhere", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sdkKey ? "key" : "no key") + " / " + (c.choice ? c.choice : "-"));
        AdManager::ResetForTests();
        std::filesystem::remove(dir / "settings.json");
        if (c.sdkKey) UseNetwork();
        // Released after the settings file was removed or written, so that the case does not run
        // on settings read for the one before.
        Korvane::BuildTools::BuildSetting::Release();
        Json config = Json::object();
        if (c.choice) config["ads"] = Json{{"adapter", c.choice}};
        engine::PlatformConfig::Set(config);
        AdManager::Init();
        EXPECT_EQ(dynamic_cast<Korvane::Ads::Adapter::ApplovinAdapter*>(AdManager::CurrentAdapter()) != nullptr,
                  c.mediation);
    }
}

TEST_F(AdManagerTest, EditorAdapterAnswersEveryRequestAfterOneSecond) {
    AdManager::AdapterFactory = [] { return std::make_unique<Korvane::Ads::Adapter::EditorAdapter>(); };
    AdManager::Init();
    EXPECT_TRUE(AdManager::IsInterstitialReady());
    EXPECT_FALSE(AdManager::IsMRECReady());
    const engine::DateTime before = Korvane::Core::User::LastAdTime();
    std::vector<Code> rv;
    std::vector<bool> is;
    AdManager::ShowRewardedVideo([&](Code c) { rv.push_back(c); });
    AdManager::ShowInterstitial([&](bool b) { is.push_back(b); });
    // The two checks sit on either side of the one-second delay: nothing at 0.9 s, both answers at
    // 1.1 s.
    Seconds(0.9);
    EXPECT_TRUE(rv.empty());
    EXPECT_TRUE(is.empty());
    Seconds(0.2);
    EXPECT_EQ(rv, std::vector<Code>{Code::REWARED});
    EXPECT_EQ(is, std::vector<bool>{true});
    // The last ad time is what the interval rule measures from, so it has to move on when ads have
    // been shown.
    EXPECT_GT(Korvane::Core::User::LastAdTime(), before);
}

}  // namespace

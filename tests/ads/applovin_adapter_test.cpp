// The mediation adapter over the SDK stand-in: waits and time-outs of the full-screen formats,
// load retries, the header bid of the first load, banners, the privacy flags and the debugger.
#include <string>
#include <vector>

#include "ads/Adapter/ApplovinAdapter.h"
#include "engine/core/PlayerPrefs.h"
#include "tests/ads/AdsFixture.h"

using Korvane::Ads::AdManager;
using Korvane::Ads::Adapter::ApplovinAdapter;
using Code = Korvane::Ads::AdManager::Code;
using ads_test::Json;
using platform::ads::MaxSdk;

namespace {

class ApplovinAdapterTest : public ads_test::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        UseNetwork();
    }
    // The service with the mediation adapter; the SDK reports itself started on the next frame.
    ApplovinAdapter* Start(Json section = Json::object()) {
        // The section is taken by value, so the adapter choice is added to a copy and the caller's
        // case table stays as it was.
        section["adapter"] = "mediation";
        engine::PlatformConfig::Set(Json{{"ads", section}});
        AdManager::Init();
        auto* adapter = dynamic_cast<ApplovinAdapter*>(AdManager::CurrentAdapter());
        // An EXPECT and not an ASSERT, since a gtest ASSERT can't be used in a function that
        // returns a value.
        EXPECT_NE(adapter, nullptr);
        Frame();
        EXPECT_TRUE(MaxSdk::IsInitialized());
        return adapter;
    }
};

// Each case brackets its due time: with a load that takes 3 s nothing has been answered at 2.7 s
// and the ad has shown by 3.2 s; without a load nothing has been answered at 4.7 s and the refusal
// is there by 5.2 s.
TEST_F(ApplovinAdapterTest, InterstitialWaitsFiveSecondsForALoad) {
    struct Case {
        const char* name;
        Json section;
        // Seconds after the request at which the answer is due; the checks fall 0.3 s before it
        // and 0.2 s after it.
        double answerBy;
        bool shown;
    } cases[] = {
        {"a load within the wait", {{"loadDelaySeconds", 3.0}}, 3.0, true},
        {"no load at all", {{"interstitial", "timeout"}}, 5.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ApplovinAdapter* adapter = Start(c.section);
        EXPECT_FALSE(AdManager::IsInterstitialReady());  // the first load is still on its way
        std::vector<bool> answers;
        AdManager::ShowInterstitial([&](bool shown) { answers.push_back(shown); }, "End_Game");
        EXPECT_TRUE(adapter->IsInterstitialPending());
        Seconds(c.answerBy - 0.3);
        EXPECT_TRUE(answers.empty());
        Seconds(0.5);
        // Comparing the whole list also proves that the callback ran exactly once.
        EXPECT_EQ(answers, std::vector<bool>{c.shown});
        EXPECT_FALSE(adapter->IsInterstitialPending());
    }
}

// A failed load must not answer a request whose ad is already showing. The request stays pending
// through the failure and gets its true from the close.
TEST_F(ApplovinAdapterTest, LoadFailureWhileTheAdIsOnScreenLeavesItsRequestToTheClose) {
    // The ad stays on screen for 4 s; meanwhile a load fails.
    const Json onScreen = {{"adapter", "mediation"}, {"frames", 240}};
    Json failing = onScreen;
    failing["interstitial"] = "load_fail";
    struct Case {
        const char* name;
        // The configuration the first load runs under. The test then switches to a filling network
        // for the show and to a failing one during the display, so both cases fail at the same
        // stage.
        Json start;
        std::function<void()> duringDisplay;
    } cases[] = {
        {"a load the gate asks for", onScreen, [] { AdManager::LoadInterstitial(); }},
        // The first load fails: its back-off retry comes 2 s later, while the ad shows.
        {"a back-off retry", failing, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ApplovinAdapter* adapter = Start(c.start);
        Frame();
        // The show needs an ad that loads, also in the case whose first load has just failed.
        engine::PlatformConfig::Set(Json{{"ads", onScreen}});
        std::vector<bool> answers;
        AdManager::ShowInterstitial([&](bool shown) { answers.push_back(shown); }, "End_Game");
        Frame(3);
        ASSERT_TRUE(MaxSdk::IsShowingFullscreenAd());
        engine::PlatformConfig::Set(Json{{"ads", failing}});
        c.duringDisplay();
        // 2.5 s is past the 2 s back-off but short of the 4 s display, so the failure falls inside
        // the display. The further 2 s below bring the total to 4.5 s, past the close.
        Seconds(2.5);
        ASSERT_TRUE(MaxSdk::IsShowingFullscreenAd());
        EXPECT_GE(adapter->RetryAttempt(), 1);  // the failure was seen and the next load scheduled
        EXPECT_TRUE(answers.empty());
        EXPECT_TRUE(adapter->IsInterstitialPending());
        Seconds(2);  // closed
        EXPECT_EQ(answers, std::vector<bool>{true});
        EXPECT_FALSE(adapter->IsInterstitialPending());
    }
}

// One full-screen request at a time: while the rewarded video is waiting, an interstitial is
// answered false inside the call itself and starts no load. The adapter is called directly, so the
// refusal is its own and not one of the service in front of it.
TEST_F(ApplovinAdapterTest, InterstitialWhileARewardedVideoIsPendingIsRefusedAtOnce) {
    ApplovinAdapter* adapter = Start({{"rewarded", "timeout"}});
    std::vector<Code> rv;
    AdManager::ShowRewardedVideo([&](Code c) { rv.push_back(c); }, "Boost_Magnet");
    // Taken after the start, which already loaded once, so that the later comparison sees loads
    // caused by the refused request alone.
    const int loads = MaxSdk::LoadCount("interstitial");
    // Starts as true, so that the false checked below can only come from the callback.
    bool answered = false, shown = true;
    adapter->ShowInterstitial([&](bool s) { answered = true, shown = s; }, "End_Game");
    EXPECT_TRUE(answered);
    EXPECT_FALSE(shown);
    EXPECT_EQ(MaxSdk::LoadCount("interstitial"), loads);
    EXPECT_FALSE(adapter->IsInterstitialPending());
}

// The delay doubles with each failed attempt and stops growing at the sixth: attempt 1 gives 2 s,
// attempt 5 gives 32 s, attempts 6 to 8 give 64 s. The second half follows the same delays through
// real retries and the recovery.
TEST_F(ApplovinAdapterTest, InterstitialLoadFailuresBackOffUpToSixtyFourSeconds) {
    std::vector<float> delays;
    for (int n = 1; n <= 8; ++n) delays.push_back(ApplovinAdapter::RetryDelaySeconds(n));
    EXPECT_EQ(delays, (std::vector<float>{2, 4, 8, 16, 32, 64, 64, 64}));

    ApplovinAdapter* adapter = Start({{"interstitial", "load_fail"}});
    EXPECT_EQ(MaxSdk::LoadCount("interstitial"), 1);
    Frame();  // the first load fails: the next one waits 2 s
    EXPECT_EQ(adapter->RetryAttempt(), 1);
    Seconds(1.9);
    EXPECT_EQ(MaxSdk::LoadCount("interstitial"), 1);
    // The total is now 2.1 s, so the second load has gone out at about 2 s and failed in turn. Its
    // retry is due about 4 s later, near 6 s: not yet at 2.1 + 3.9 = 6.0 s, but done at 6.3 s.
    Seconds(0.2);
    EXPECT_EQ(MaxSdk::LoadCount("interstitial"), 2);
    Seconds(3.9);  // then 4 s
    EXPECT_EQ(MaxSdk::LoadCount("interstitial"), 2);
    Seconds(0.3);
    EXPECT_EQ(MaxSdk::LoadCount("interstitial"), 3);

    // The third load has already failed by now, under the old configuration, so recovery has to
    // wait for the 8 s retry. The load that succeeds sets the attempt counter back to 0.
    engine::PlatformConfig::Set(Json{{"ads", {{"adapter", "mediation"}}}});  // the network fills again
    Seconds(8.2);
    EXPECT_EQ(adapter->RetryAttempt(), 0);
    EXPECT_TRUE(AdManager::IsInterstitialReady());
}

// The answer depends on whether the reward came before the close: earned gives REWARED and a
// Complete report, while a video closed early gives SUCCESS without Complete. Callers must
// therefore not take SUCCESS as permission to grant the reward.
TEST_F(ApplovinAdapterTest, RewardedAnswerFollowsTheCloseAndTheReward) {
    struct Case {
        const char* outcome;
        Code code;
        // Expected reports in the order they are sent. Show and Complete carry the placement,
        // RevenuePaid the ad unit.
        std::vector<std::string> reports;
    } cases[] = {
        {"earned", Code::REWARED, {"Show:Boost_Coins", "RevenuePaid:rv-unit", "Complete:Boost_Coins"}},
        {"closed", Code::SUCCESS, {"Show:Boost_Coins", "RevenuePaid:rv-unit"}},
        {"fail", Code::LOAD_FAIL, {"Show:Boost_Coins", "FailedToShow:Boost_Coins"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        TearDown();
        SetUp();
        Start({{"rewarded", c.outcome}});
        Frame();  // loaded
        ASSERT_TRUE(AdManager::IsRewardedAdReady());
        std::vector<Code> answers;
        AdManager::ShowRewardedVideo([&](Code code) { answers.push_back(code); }, "Boost_Coins");
        Frame(2);  // displayed, then closed
        // An ad that can't be displayed has no close to wait for and is answered at once. The
        // other two are still unanswered 0.4 s after the close and answered by 0.6 s.
        if (c.code != Code::LOAD_FAIL) {
            EXPECT_TRUE(answers.empty());  // half a second after the close
            Seconds(0.4);
            EXPECT_TRUE(answers.empty());
            Seconds(0.2);
        }
        EXPECT_EQ(answers, std::vector<Code>{c.code});
        EXPECT_EQ(Reports("Rewarded"), c.reports);
    }
}

// A load that never answers ends in TIME_OUT between 4.8 s and 5.2 s. The sole report is
// FailedToShow, with no Show before it, unlike an ad that was ready and then failed to display.
TEST_F(ApplovinAdapterTest, RewardedWithoutAnAdTimesOutAfterFiveSeconds) {
    Start({{"rewarded", "timeout"}});
    std::vector<Code> answers;
    AdManager::ShowRewardedVideo([&](Code code) { answers.push_back(code); }, "InGame_Revive");
    Seconds(4.8);
    EXPECT_TRUE(answers.empty());
    Seconds(0.4);
    EXPECT_EQ(answers, std::vector<Code>{Code::TIME_OUT});
    EXPECT_EQ(Reports("Rewarded"), std::vector<std::string>{"FailedToShow:InGame_Revive"});
}

// An empty ad unit id is refused before the SDK is reached: no load is counted, and both callbacks
// have answered after a single frame instead of after the 5 s wait.
TEST_F(ApplovinAdapterTest, WithoutAnAdUnitIdRequestsFailAtOnce) {
    // Replaces the ids that SetUp wrote, which has to happen before Start makes the first loads.
    UseNetwork({{"_rewardedVideo_ios", ""}, {"_interstitial_ios", ""}});
    Start();
    std::vector<Code> rv;
    std::vector<bool> is;
    AdManager::ShowRewardedVideo([&](Code c) { rv.push_back(c); });
    AdManager::ShowInterstitial([&](bool b) { is.push_back(b); });
    Frame();
    EXPECT_EQ(rv, std::vector<Code>{Code::FAIL});
    EXPECT_EQ(is, std::vector<bool>{false});
    EXPECT_TRUE(Logged("[ApplovinAdapter.LoadRewardedAd] STOP. reward ad unit id is null or empty."));
    EXPECT_EQ(MaxSdk::LoadCount("rewarded"), 0);
}

// Start isn't used here because it names the adapter in the configuration. This test leaves the
// configuration empty and checks that the mediation adapter is chosen all the same, with
// placeholder ad unit ids.
TEST_F(ApplovinAdapterTest, BuildWithoutANetworkRunsTheMediationPathOnPlaceholders) {
    std::filesystem::remove(dir / "settings.json");  // the shipped build settings
    Korvane::BuildTools::BuildSetting::Release();
    engine::PlatformConfig::Set(Json::object());
    AdManager::Init();
    ASSERT_NE(dynamic_cast<ApplovinAdapter*>(AdManager::CurrentAdapter()), nullptr);
    Frame(2);  // started, then loaded
    EXPECT_TRUE(MaxSdk::IsInitialized());
    EXPECT_EQ(ApplovinAdapter::RewardedAdUnitId(), "ashgrove-placeholder-rewarded");
    EXPECT_TRUE(AdManager::IsInterstitialReady());
    std::vector<Code> answers;
    AdManager::ShowRewardedVideo([&](Code code) { answers.push_back(code); }, "Boost_Magnet");
    // One second covers the display, the close and the half-second delay before the answer.
    Seconds(1);
    EXPECT_EQ(answers, std::vector<Code>{Code::REWARED});
    EXPECT_EQ(Reports("Rewarded"),
              (std::vector<std::string>{"Show:Boost_Magnet", "RevenuePaid:ashgrove-placeholder-rewarded",
                                        "Complete:Boost_Magnet"}));
}

// The bid response is handed to the SDK as a local extra parameter of the ad unit, so both formats
// are checked under their own unit id.
TEST_F(ApplovinAdapterTest, FirstLoadsCarryTheHeaderBid) {
    UseAmazonSetting("amazon-app", "slot-1");
    UseNetwork();
    Start();
    Frame(2);
    EXPECT_TRUE(platform::ads::AmazonAds::IsInitialized());
    EXPECT_EQ(MaxSdk::LocalExtraParameter("interstitial", "is-unit", "amazon_ad_response")["slotId"], "slot-1");
    EXPECT_EQ(MaxSdk::LocalExtraParameter("rewarded", "rv-unit", "amazon_ad_response")["width"], 320);
    const int bids = platform::ads::AmazonAds::BidRequestCount();
    // One bid for the interstitial and one for the rewarded video. The count must stay at 2 after
    // an interstitial has been shown.
    EXPECT_EQ(bids, 2);
    // Later loads go without one.
    std::vector<bool> shown;
    AdManager::ShowInterstitial([&](bool s) { shown.push_back(s); }, "End_Game");
    Frame(3);
    EXPECT_EQ(shown, std::vector<bool>{true});
    EXPECT_EQ(platform::ads::AmazonAds::BidRequestCount(), bids);
}

// A show request made before the banner has loaded is kept and carried out on arrival: nothing at
// once, visible at 0.6 s with a load delay of 0.5 s, and reported once. After a hide the same wait
// applies again.
TEST_F(ApplovinAdapterTest, BannerShownBeforeItExistsAndAgainAfterAHide) {
    Start({{"loadDelaySeconds", 0.5}});
    AdManager::LoadBanner(AdManager::BannerPosiiton::BOTTOM);
    AdManager::ShowBanner();
    EXPECT_FALSE(MaxSdk::IsBannerShowing("banner-unit"));
    Seconds(0.6);
    EXPECT_TRUE(MaxSdk::IsBannerShowing("banner-unit"));
    EXPECT_EQ(Reports("Banner"), std::vector<std::string>{"Show:banner-unit"});

    AdManager::HideBanner();
    EXPECT_FALSE(MaxSdk::IsBannerShowing("banner-unit"));
    AdManager::ShowBanner();  // a hidden banner is destroyed; a new one comes
    Seconds(0.6);
    EXPECT_TRUE(MaxSdk::IsBannerShowing("banner-unit"));
    EXPECT_TRUE(AdManager::IsVisibleBanner());
}

// The consent step has to run before the service starts for the flag to be set. The first half
// starts without it and sees false, the second runs it first and sees true.
TEST_F(ApplovinAdapterTest, ConsentFlagFollowsTheConsentStep) {
    Start();
    EXPECT_FALSE(MaxSdk::HasUserConsent());  // no consent step ran
    TearDown();
    SetUp();
    bool done = false;
    Korvane::Ads::UMPHelper::RunUMPProc([&] { done = true; });
    Frame();
    ASSERT_TRUE(done);
    Start();
    EXPECT_TRUE(MaxSdk::HasUserConsent());  // consent not required
}

// The marker SDK_TEST in the player preferences records that the debugger has been opened.
TEST_F(ApplovinAdapterTest, DevelopmentBuildOpensTheDebuggerOncePerInstallation) {
    UseNetwork({{"_dev", true}});
    Start();
    EXPECT_EQ(AdJournal("MaxSdk", "ShowMediationDebugger").size(), 1u);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SDK_TEST"), 1);
    EXPECT_EQ(AdJournal("MaxSdk", "SetVerboseLogging").size(), 1u);
    // Resetting the service and the SDK imitates a second launch. The preferences and the journal
    // aren't reset, so a count that is still 1 means the second start opened nothing.
    AdManager::ResetForTests();
    MaxSdk::Reset();
    Start();
    EXPECT_EQ(AdJournal("MaxSdk", "ShowMediationDebugger").size(), 1u);
}

// A full rewarded cycle fills the journal and the log, which are then searched for the key and the
// ad unit ids.
TEST_F(ApplovinAdapterTest, JournalNeverHoldsTheSdkKeyOrTheAdUnits) {
    Start();
    std::vector<Code> answers;
    AdManager::ShowRewardedVideo([&](Code code) { answers.push_back(code); }, "Boost_Magnet");
    Seconds(1);
    ASSERT_EQ(answers, std::vector<Code>{Code::REWARED});
    std::ifstream in(In("ads_journal.jsonl"));
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Proves that the SDK start really was journalled, as a flag in place of the key. Without this
    // an empty journal would pass the searches below.
    EXPECT_NE(all.find("\"hasSdkKey\":true"), std::string::npos);
    for (const char* secret : {"test-sdk-key", "rv-unit", "is-unit", "banner-unit"}) {
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
        for (const auto& l : lines) {
            if (l.text.find("[Journal.analytics]") == 0) continue;  // reports name their ad unit
            EXPECT_EQ(l.text.find(secret), std::string::npos) << l.text;
        }
    }
}

}  // namespace

// The game-facing ad API over the ad manager: placement names, one answer per request, the
// scripted outcomes of a build without an ad network, the chained after-step of rewarded videos,
// the interstitial's cool-down and 30-second safety net, the development skips and the banner.
#include <algorithm>
#include <string>
#include <vector>

#include "ads/Tidewell/Ads/AdsHelper.h"
#include "engine/core/PlayerPrefs.h"
#include "tests/ads/AdsFixture.h"

using Korvane::Ads::AdManager;
using Korvane::Core::User;
using Korvane::Tidewell::Ads::AdsHelper;
using Korvane::Tidewell::Ads::EBannerPosition;
using Korvane::Tidewell::Ads::EInterstitialPlacement;
using Korvane::Tidewell::Ads::ERewardedPlacement;
using ads_test::Json;
using Lobby = Ashgrove::InterstitialAds::InterstitialManager::Lobby;

namespace {

// Sends the game-facing ad calls through the real manager. The network behind it is either the
// scripted adapter, whose outcome comes from the "ads" section of the platform config, or a fake
// whose answer the test holds back. A rewarded request raises a watching flag that falls after the
// caller's callback. An interstitial runs beside a 30-second time-out, and whichever comes first
// answers the caller. Watch counts live in statics, so tests compare them with a value read
// beforehand.
class AdsHelperTest : public ads_test::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // RequestCount and AnswerCount are static and compared with plain numbers below, so each
        // test has to start from a reset helper.
        AdsHelper::ResetForTests();
    }
    // Plugs a fake adapter into a fresh service.
    ads_test::FakeAdapter* StartFake() {
        // Init on a running service keeps the adapter it has, so the service must be reset first
        // for the factory to be asked.
        AdManager::ResetForTests();
        auto owned = std::make_shared<std::unique_ptr<ads_test::FakeAdapter>>(std::make_unique<ads_test::FakeAdapter>());
        ads_test::FakeAdapter* fake = owned->get();
        AdManager::AdapterFactory = [owned] { return std::unique_ptr<Korvane::Ads::Adapter::IAdapter>(std::move(*owned)); };
        AdManager::Init();
        return fake;
    }
};

TEST_F(AdsHelperTest, PlacementTextIsTheValueName) {
    const auto* names = engine::FindEnumNames(std::type_index(typeid(ERewardedPlacement)));
    ASSERT_NE(names, nullptr);
    // With 26 entries and a name for each number from 0 to 25, the values have no gap and none
    // carries two names.
    EXPECT_EQ(names->entries.size(), 26u);
    for (int v = 0; v < 26; ++v) EXPECT_NE(names->NameOf(v), nullptr) << v;
    // These texts also end up in the reports, for example as "Show:Shadow_Reward", so renaming a
    // value changes what is reported.
    EXPECT_EQ(ToPlacementText(ERewardedPlacement::Upgrade_Level), "Upgrade_Level");
    EXPECT_EQ(ToPlacementText(ERewardedPlacement::Snack_Boost_Coins), "Snack_Boost_Coins");
    EXPECT_EQ(ToPlacementText(ERewardedPlacement::AdsAppleProduct), "AdsAppleProduct");
    EXPECT_EQ(ToPlacementText(EInterstitialPlacement::Lobby_Idle), "Lobby_Idle");
    EXPECT_EQ(ToPlacementText(EBannerPosition::Top), "Top");
    long long value = 0;
    ASSERT_TRUE(names->ValueOf("Boost_Magnet", value));  // also how templates name a placement
    EXPECT_EQ(value, 7);
}

TEST_F(AdsHelperTest, EachRequestIsAnsweredOnceOnALaterFrame) {
    OpenGate();
    std::vector<bool> rewarded;
    int interstitials = 0;
    AdsHelper::RewardedVideo::Show(ERewardedPlacement::Boost_Magnet, [&](bool ok) { rewarded.push_back(ok); });
    AdsHelper::Interstitial::Show(EInterstitialPlacement::End_Game, [&] { ++interstitials; });
    EXPECT_TRUE(rewarded.empty());  // never inside the call
    Frame();
    EXPECT_EQ(rewarded, std::vector<bool>{true});  // default: the reward is earned
    // The interstitial was refused by the scripted network while the video was pending.
    EXPECT_EQ(interstitials, 1);
    // Extra frames would expose a second delivery to either caller.
    Frame(5);
    EXPECT_EQ(rewarded.size(), 1u);
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(AdsHelper::RequestCount(), 2);
    // A refused request counts as answered too, so the two counters meet again once nothing is
    // pending.
    EXPECT_EQ(AdsHelper::AnswerCount(), 2);
    EXPECT_EQ(AdJournal("ScriptedAdapter", "ShowRewardedVideo.Done").size(), 1u);
}

// An entry under "placements" wins over the general "rewarded" outcome: Boost_Level is earned
// although the rest fail. Closed, fail, timeout, load_fail and a plain false all reach the caller
// as not earned.
TEST_F(AdsHelperTest, PlatformFileScriptsTheOutcome) {
    struct Case {
        const char* section;
        ERewardedPlacement placement;
        bool earned;
        int frames;
    } cases[] = {
        {R"({})", ERewardedPlacement::Upgrade_Item, true, 1},
        {R"({"rewarded": "closed"})", ERewardedPlacement::Upgrade_Item, false, 1},
        {R"({"rewarded": "fail", "frames": 3})", ERewardedPlacement::Upgrade_Item, false, 3},
        {R"({"rewarded": "timeout"})", ERewardedPlacement::Upgrade_Item, false, 1},
        {R"({"rewarded": false})", ERewardedPlacement::Upgrade_Item, false, 1},
        {R"({"rewarded": "fail", "placements": {"Boost_Level": "earned"}})", ERewardedPlacement::Boost_Level, true, 1},
        {R"({"placements": {"Boost_Level": "load_fail"}})", ERewardedPlacement::Boost_Level, false, 1},
        {R"({"frames": 0})", ERewardedPlacement::Money_x2, true, 1},  // at least the next frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        engine::PlatformConfig::Set(Json{{"ads", Json::parse(c.section)}});
        std::vector<bool> answers;
        AdsHelper::RewardedVideo::Show(c.placement, [&](bool ok) { answers.push_back(ok); });
        // Stops one frame short of the answer. With 3 frames, two pass in silence and the third
        // brings it; with 1, no frame runs here and the check shows that nothing was answered
        // inside the call.
        Frame(c.frames - 1);
        EXPECT_TRUE(answers.empty());
        Frame();
        EXPECT_EQ(answers, std::vector<bool>{c.earned});
        Frame(3);
        EXPECT_EQ(answers.size(), 1u);
    }
}

TEST_F(AdsHelperTest, RewardedAfterStepRunsBehindTheCaller) {
    struct Case {
        const char* outcome;
        bool earned;
        std::vector<std::string> reports;
    } cases[] = {
        {"earned", true, {"Show:Shadow_Reward", "Complete:Shadow_Reward"}},
        {"closed", false, {"Show:Shadow_Reward", "FailedToShow:Shadow_Reward"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        std::filesystem::remove(In(platform::analytics::kJournalFileName));
        engine::PlatformConfig::Set(Json{{"ads", {{"rewarded", c.outcome}}}});
        // The earned case sets this flag and it would carry over, so each case starts from false.
        User::SetIsRewardShown(false);
        const int stageCount = Ashgrove::UserData::CurrentStageRVWatchCount;
        const int totalCount = Ashgrove::UserData::TotalRVWatchCount;
        bool watchingInCallback = false;
        int calls = 0;
        AdsHelper::RewardedVideo::Show(ERewardedPlacement::Shadow_Reward, [&](bool) {
            ++calls;
            // Copies the flag while the callback runs, because after the frame it is already
            // cleared and the order could not be seen.
            watchingInCallback = Lobby::RewardWatching;
        });
        EXPECT_TRUE(Lobby::RewardWatching);
        Frame();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(watchingInCallback);  // cleared after the caller's callback
        EXPECT_FALSE(Lobby::RewardWatching);
        // Only an earned video counts for the stage and the total. A closed one leaves both
        // unchanged and is reported as FailedToShow.
        EXPECT_EQ(Ashgrove::UserData::CurrentStageRVWatchCount - stageCount, c.earned ? 1 : 0);
        EXPECT_EQ(Ashgrove::UserData::TotalRVWatchCount - totalCount, c.earned ? 1 : 0);
        EXPECT_EQ(User::IsRewardShown(), c.earned);
        EXPECT_EQ(Reports("Rewarded"), c.reports);
    }
    // Without a caller's callback the after-step still runs.
    AdsHelper::RewardedVideo::Show(ERewardedPlacement::Unknown, nullptr);
    // The unknown placement is logged as an error, but the request still goes out. If the
    // after-step hung on the caller's callback, this flag would stay set.
    EXPECT_TRUE(Lobby::RewardWatching);
    EXPECT_EQ(Count(engine::LogType::Error, "[Korvane.AdsHelper.RewardedVideo.Show] placement is unknown."), 1u);
    Frame();
    EXPECT_FALSE(Lobby::RewardWatching);
}

TEST_F(AdsHelperTest, SecondRewardedRequestIsRefusedWithoutTouchingThePendingOne) {
    // Thirty frames keep the first video pending through the 5 and 20 frames below; the last 10
    // bring the total to 35 and its answer.
    engine::PlatformConfig::Set(Json{{"ads", {{"frames", 30}}}});
    const int totalCount = Ashgrove::UserData::TotalRVWatchCount;
    std::vector<bool> first, second;
    AdsHelper::RewardedVideo::Show(ERewardedPlacement::Boost_Magnet, [&](bool ok) { first.push_back(ok); });
    Frame(5);
    // A popup asks while the boost's video plays: not earned, at once.
    AdsHelper::RewardedVideo::Show(ERewardedPlacement::InGame_Revive, [&](bool ok) { second.push_back(ok); });
    EXPECT_EQ(second, std::vector<bool>{false});
    // The flag belongs to the pending video, so the refusal must not run the after-step that
    // clears it. The refused request also leaves no Show report.
    EXPECT_TRUE(Lobby::RewardWatching);
    EXPECT_EQ(Ashgrove::UserData::TotalRVWatchCount, totalCount);
    EXPECT_EQ(Reports("Rewarded"), std::vector<std::string>{"Show:Boost_Magnet"});
    Frame(20);
    EXPECT_TRUE(Lobby::RewardWatching);
    EXPECT_TRUE(first.empty());
    Frame(10);  // the pending video's own answer clears the flag
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_FALSE(Lobby::RewardWatching);
    EXPECT_EQ(Ashgrove::UserData::TotalRVWatchCount, totalCount + 1);
    EXPECT_EQ(second.size(), 1u);
    EXPECT_EQ(AdsHelper::RequestCount(), 2);
    EXPECT_EQ(AdsHelper::AnswerCount(), 2);
}

TEST_F(AdsHelperTest, RefusedInterstitialAnswersInsideTheCallAndRestartsTheCoolDown) {
    // The gate is on but starts at stage 99, so it is the stage rule that refuses.
    SetRemoteConfig({{"IS_ON", "1"}, {"IS_START_LV", "99"}});
    User::LastAdTime() = engine::Clock::Now().AddSeconds(-500);
    int done = 0;
    AdsHelper::Interstitial::Show(EInterstitialPlacement::Lobby_Idle, [&] { ++done; });
    EXPECT_EQ(done, 1);
    // A refusal sets the last ad time to now, although no ad was shown. The 500 s set above make
    // that jump visible.
    EXPECT_EQ(User::LastAdTime(), engine::Clock::Now());
    // Prompt is written before the gate decides; Start and Show are missing because the adapter
    // was not asked.
    EXPECT_EQ(Reports("Interstitial"), std::vector<std::string>{"Prompt:Lobby_Idle"});
    EXPECT_EQ(Reports("Custom"),
              (std::vector<std::string>{"ADFN_ISC_S", "ADFN_ISC_1_CHECK", "ADFN_ISC_2_ON", "ADFN_ISC_3_LV"}));
    // Runs past the 30 s, when a time-out still armed would call the caller a second time.
    Seconds(31);
    EXPECT_EQ(done, 1);  // its safety time-out went with the answer
}

TEST_F(AdsHelperTest, InterstitialWithoutAnswerIsAnsweredAfterThirtySeconds) {
    ads_test::FakeAdapter* fake = StartFake();
    OpenGate();
    const engine::DateTime before = User::LastAdTime();
    int done = 0;
    AdsHelper::Interstitial::Show(EInterstitialPlacement::End_Game, [&] { ++done; });
    ASSERT_TRUE(fake->interstitial);
    // The fake holds its answer back, so only the time-out can call the caller: not yet at 29.9 s,
    // done at 30.1 s.
    Seconds(29.9);
    EXPECT_EQ(done, 0);
    Seconds(0.2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(User::LastAdTime(), before);  // the time-out leaves the cool-down alone
    // Moves the clock so that the final check can tell the time of the late completion from that
    // of the time-out.
    Later(3);
    fake->interstitial(true);  // a late completion calls nothing
    Frame();
    EXPECT_EQ(done, 1);
    // The late completion no longer reaches the caller, but the ad was shown, so it still restarts
    // the cool-down.
    EXPECT_EQ(User::LastAdTime(), engine::Clock::Now());
}

TEST_F(AdsHelperTest, OverlappingInterstitialRequestsAreEachAnsweredOnce) {
    ads_test::FakeAdapter* fake = StartFake();
    OpenGate();
    int first = 0, second = 0;
    AdsHelper::Interstitial::Show(EInterstitialPlacement::End_Game, [&] { ++first; });
    AdsHelper::Interstitial::Show(EInterstitialPlacement::Lobby_Idle, [&] { ++second; });
    EXPECT_EQ(first, 0);
    Frame();
    EXPECT_EQ(second, 1);  // refused: one is pending
    fake->interstitial(true);
    Frame();
    EXPECT_EQ(first, 1);
    // Passes the 30 s of both requests. A sum of 2 means that neither time-out fired after its
    // request had been answered.
    Seconds(31);
    EXPECT_EQ(first + second, 2);
}

TEST_F(AdsHelperTest, DevelopmentSkipsAnswerAtOnceWithoutAnAd) {
    std::ofstream(dir / "settings.json") << R"({"_dev": true})";
    engine::Resources::UnloadAll();
    // The file is written first, then the cached resources and settings are dropped, so that the
    // next read sees the development flag.
    Korvane::BuildTools::BuildSetting::Release();
    OpenGate();
    const engine::DateTime lastAd = User::LastAdTime();
    EXPECT_FALSE(AdsHelper::RewardedVideo::IsOnSkippedCheat());
    AdsHelper::RewardedVideo::SetIsOnSkippedCheat(true);
    AdsHelper::Interstitial::SetIsOnSkippedCheat(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ah_rv_sk"), 1);
    // The scripted network would now fail, so the true below can only come from the skip.
    engine::PlatformConfig::Set(Json{{"ads", {{"rewarded", "fail"}}}});
    std::vector<bool> answers;
    int done = 0;
    AdsHelper::RewardedVideo::Show(ERewardedPlacement::InGame_Revive, [&](bool ok) { answers.push_back(ok); });
    AdsHelper::Interstitial::Show(EInterstitialPlacement::End_Game, [&] { ++done; });
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(done, 1);
    // A skip leaves the cool-down alone, unlike a refusal by the gate, which restarts it.
    EXPECT_EQ(User::LastAdTime(), lastAd);
    EXPECT_TRUE(Reports("Rewarded").empty());
    EXPECT_TRUE(Reports("Interstitial").empty());

    // A release build ignores the preferences.
    std::filesystem::remove(dir / "settings.json");
    engine::Resources::UnloadAll();
    Korvane::BuildTools::BuildSetting::Release();
    // The stored preferences are still 1 here; without the development flag they are not honoured.
    EXPECT_FALSE(AdsHelper::RewardedVideo::IsOnSkippedCheat());
    EXPECT_FALSE(AdsHelper::Interstitial::IsOnSkippedCheat());
}

// Zero counts as not read yet, so rows that arrive late are still picked up. The first other value
// is kept: after 90, a row of 30 changes nothing.
TEST_F(AdsHelperTest, IntervalIsReadUntilItIsNotZero) {
    SetRemoteConfig({{"IS_INTERVAL", "0"}});
    EXPECT_EQ(AdsHelper::Interstitial::Interval(), 0);
    SetRemoteConfig({{"IS_INTERVAL", "90"}});
    EXPECT_EQ(AdsHelper::Interstitial::Interval(), 90);
    SetRemoteConfig({{"IS_INTERVAL", "30"}});
    EXPECT_EQ(AdsHelper::Interstitial::Interval(), 90);
}

TEST_F(AdsHelperTest, WithProbabilityZeroNothingIsAsked) {
    SetRemoteConfig({{"IS_ON", "1"}, {"PROB", "0"}});
    int done = 0;
    AdsHelper::Interstitial::ShowWithProb(EInterstitialPlacement::Event_Game, "PROB", [&] { ++done; });
    EXPECT_EQ(done, 1);
    // The second argument names the remote row with the probability. At 0 the caller is called
    // inside the call, and even the Prompt report, which a gate refusal does write, is absent.
    EXPECT_TRUE(Reports("Interstitial").empty());
}

TEST_F(AdsHelperTest, BannerLoadsOnceAndShowsOnlyAfterLoad) {
    AdsHelper::Banner::Show();
    // Showing before a load is an error line and leaves the banner hidden; the request is not kept
    // for later.
    EXPECT_EQ(Count(engine::LogType::Error, "[AdsHelper_Banner.Show]"), 1u);
    EXPECT_FALSE(AdsHelper::Banner::IsVisibled());
    AdsHelper::Banner::Load(EBannerPosition::Top);
    AdsHelper::Banner::Load(EBannerPosition::Bottom);  // kept from the first
    EXPECT_TRUE(AdsHelper::Banner::IsLoaded());
    EXPECT_EQ(AdsHelper::Banner::BannerPositionEnum(), EBannerPosition::Top);
    // The second Load does not reach the adapter, so the position of the first one stands.
    EXPECT_EQ(AdJournal("ScriptedAdapter", "LoadBanner").size(), 1u);
    EXPECT_EQ(AdJournal("ScriptedAdapter", "LoadBanner")[0]["params"]["position"], "TOP");
    AdsHelper::Banner::Show();
    EXPECT_TRUE(AdsHelper::Banner::IsVisibled());
    AdsHelper::Banner::Hide();
    EXPECT_FALSE(AdsHelper::Banner::IsVisibled());
}

}  // namespace

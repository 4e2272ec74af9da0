// App-open ads: the held ad, show only when held and not showing, a new load after every close
// or failed show, and the revenue report to the attribution service.
#include "ads/AppOpenAdapter/AdmobAdapter.h"
#include "tests/ads/AdsFixture.h"

using Korvane::Ads::AppOpenAdManager;
using ads_test::Json;
using platform::ads::mobileads::AppOpenAd;

namespace {

// Follows one app-open ad from load through show to close or failure, with the outcome set in the
// "appOpen" section of the platform config. The manager's adapter holds a single ad, and load
// answers, opening and closing arrive in later frames, so the tests step frames to reach a state.
// LoadCount and ShowCount tell whether the adapter asked for a load or a show.
class AppOpenTest : public ads_test::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        UseNetwork();
    }
    static AppOpenAdManager& Aoa() { return AppOpenAdManager::Instance(); }
    // Needs the AdMob adapter to be the one in use, since the cast gives null for another type.
    // The held ad may be read only after a frame has answered a load.
    const Korvane::Ads::AppOpenAdapter::AdmobAdapter& Admob() const {
        return *dynamic_cast<const Korvane::Ads::AppOpenAdapter::AdmobAdapter*>(Aoa().Adapter());
    }
};

TEST_F(AppOpenTest, ShowBeforeTheLoadAnsweredShowsNothing) {
    Aoa().LoadAd();
    Aoa().ShowAdIfAvailable();
    EXPECT_TRUE(Logged("[Korvane.AppOpenAdapter.AdmobAdapter.ShowAdIfAvailable] STOP | is not ad available"));
    EXPECT_EQ(AppOpenAd::ShowCount(), 0);
    // The refused show did not disturb the load, which is answered in this frame.
    Frame();
    EXPECT_TRUE(Aoa().IsAdAvailable());
}

TEST_F(AppOpenTest, CloseDropsTheAdAndLoadsTheNext) {
    engine::PlatformConfig::Set(Json{{"appOpen", {{"frames", 3}}}});
    Aoa().LoadAd();
    Frame();
    const int first = Admob().HeldAd()->Id();
    Aoa().ShowAdIfAvailable();
    // Show only asks; the ad counts as showing once its opening arrives in the next frame.
    EXPECT_FALSE(Aoa().IsShowingAd());
    Frame();  // opened
    EXPECT_TRUE(Aoa().IsShowingAd());
    Aoa().ShowAdIfAvailable();
    EXPECT_TRUE(Logged("[Korvane.AppOpenAdapter.AdmobAdapter.ShowAdIfAvailable] STOP | Is showing ad"));
    Frame(3);  // closed: a new load at once
    EXPECT_FALSE(Aoa().IsShowingAd());
    // The next load is asked for in the frame of the close, but its ad is there one frame later,
    // with a new id.
    EXPECT_EQ(AppOpenAd::LoadCount(), 2);
    Frame();
    ASSERT_TRUE(Aoa().IsAdAvailable());
    EXPECT_NE(Admob().HeldAd()->Id(), first);
}

TEST_F(AppOpenTest, FailedShowDropsTheAdAndLoadsAgain) {
    engine::PlatformConfig::Set(Json{{"appOpen", {{"show", "fail"}}}});
    Aoa().LoadAd();
    Frame();
    Aoa().ShowAdIfAvailable();
    Frame();
    // The failed ad is gone and the new load has not been answered yet, so nothing is available in
    // this frame.
    EXPECT_FALSE(Aoa().IsAdAvailable());
    EXPECT_TRUE(Logged("[Korvane.AppOpenAdapter.AdmobAdapter.OnAdFullScreenContentFailed] BEGIN | reason: Show failed"));
    EXPECT_EQ(AppOpenAd::LoadCount(), 2);
}

TEST_F(AppOpenTest, AdThatFailsOnScreenNoLongerCountsAsShowing) {
    engine::PlatformConfig::Set(Json{{"appOpen", {{"show", "fail_on_screen"}}}});
    Aoa().LoadAd();
    Frame();
    Aoa().ShowAdIfAvailable();
    Frame();  // opened
    EXPECT_TRUE(Aoa().IsShowingAd());
    Frame();  // failed: dropped, and the next load asked for
    EXPECT_FALSE(Aoa().IsShowingAd());
    EXPECT_EQ(AppOpenAd::LoadCount(), 2);
    Frame();
    ASSERT_TRUE(Aoa().IsAdAvailable());
    // Clears the scripted failure before the second show, which would otherwise fail on screen as
    // well.
    engine::PlatformConfig::Set(Json{{"appOpen", Json::object()}});
    Aoa().ShowAdIfAvailable();  // the next ad shows
    // If the showing state had stayed set after the failure, this show and later ones would stop
    // at that line.
    EXPECT_FALSE(Logged("[Korvane.AppOpenAdapter.AdmobAdapter.ShowAdIfAvailable] STOP | Is showing ad"));
    EXPECT_EQ(AppOpenAd::ShowCount(), 2);
    Frame();
    EXPECT_TRUE(Aoa().IsShowingAd());
}

TEST_F(AppOpenTest, PaidValueGoesToTheAttributionService) {
    platform::analytics::SetReady(platform::analytics::Service::Adjust, true);
    Aoa().LoadAd();
    Frame();
    Aoa().ShowAdIfAvailable();
    Frame();
    std::ifstream in(In(platform::analytics::kJournalFileName));
    std::vector<Json> revenues;
    for (std::string line; std::getline(in, line);) {
        Json j = Json::parse(line);
        // The journal holds other calls too, so only the ad revenue entries are collected.
        if (j["call"] == "trackAdRevenue") revenues.push_back(j["params"]);
    }
    // One opened ad gives one revenue entry; a second would count the income twice.
    ASSERT_EQ(revenues.size(), 1u);
    EXPECT_EQ(revenues[0]["source"], "admob_sdk");
    EXPECT_DOUBLE_EQ(revenues[0]["revenue"].get<double>(), 0.0015);
    EXPECT_EQ(revenues[0]["currency"], "USD");
    EXPECT_EQ(revenues[0]["adRevenueNetwork"], "ADMOB");
    EXPECT_EQ(revenues[0]["adRevenueUnit"], "APP_OPEN");
}

TEST_F(AppOpenTest, PaidWithoutAValueIsAnErrorLine) {
    engine::PlatformConfig::Set(Json{{"appOpen", {{"noValue", true}}}});
    Aoa().LoadAd();
    Frame();
    Aoa().ShowAdIfAvailable();
    Frame();
    // A payment without a value is logged once as an error.
    EXPECT_EQ(Count(engine::LogType::Error, "[Korvane.AppOpenAdapter.AdmobAdapter.OnAdPaid] value is null"), 1u);
}

TEST_F(AppOpenTest, LaterLoadReplacesTheHeldAdAndAFailedLoadKeepsIt) {
    Aoa().LoadAd();
    Aoa().LoadAd();
    Frame();
    // Both loads are answered in the same frame and the later one wins, so the ad with id 2 is
    // held.
    EXPECT_EQ(Admob().HeldAd()->Id(), 2);
    engine::PlatformConfig::Set(Json{{"appOpen", {{"load", "fail"}}}});
    Aoa().LoadAd();
    Frame();
    EXPECT_TRUE(Logged("[Korvane.AppOpenAdapter.AdmobAdapter.LoadAd] STOP | Failed to load ad. reason: No fill"));
    // The held ad is replaced only by a successful load, so a failed one does not cost the ad that
    // is ready.
    EXPECT_EQ(Admob().HeldAd()->Id(), 2);
}

TEST_F(AppOpenTest, WithoutAnAdUnitIdNothingLoads) {
    UseNetwork({{"_appopen_ads_ios", ""}});
    Aoa().LoadAd();
    Frame();
    EXPECT_FALSE(Aoa().IsAdAvailable());
    // Not loading is a quiet outcome here: no ad becomes available and no error line is written.
    EXPECT_EQ(Count(engine::LogType::Error), 0u);
}

}  // namespace

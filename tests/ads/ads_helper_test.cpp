// The game-facing ad API: placement names, one answer per request on a later frame, scripted
// outcomes from the platform file, and the journal.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ads/Tidewell/Ads/AdsHelper.h"
#include "tests/screens/BarsFixture.h"

using Korvane::Tidewell::Ads::AdsHelper;
using Korvane::Tidewell::Ads::EBannerPosition;
using Korvane::Tidewell::Ads::EInterstitialPlacement;
using Korvane::Tidewell::Ads::ERewardedPlacement;

namespace {

using AdsHelperTest = bars_test::BarsTest;

TEST_F(AdsHelperTest, PlacementTextIsTheValueName) {
    const auto* names = engine::FindEnumNames(std::type_index(typeid(ERewardedPlacement)));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->entries.size(), 26u);
    for (int v = 0; v < 26; ++v) EXPECT_NE(names->NameOf(v), nullptr) << v;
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
    std::vector<bool> rewarded;
    int interstitials = 0;
    AdsHelper::RewardedVideo::Show(ERewardedPlacement::Boost_Magnet, [&](bool ok) { rewarded.push_back(ok); });
    AdsHelper::Interstitial::Show(EInterstitialPlacement::End_Game, [&] { ++interstitials; });
    AdsHelper::Interstitial::Show(EInterstitialPlacement::Unknown, nullptr);  // no callback is fine
    EXPECT_TRUE(rewarded.empty());  // never inside the call
    EXPECT_EQ(interstitials, 0);
    Frame();
    EXPECT_EQ(rewarded, std::vector<bool>{true});  // default: the reward is earned
    EXPECT_EQ(interstitials, 1);
    Frame(5);
    EXPECT_EQ(rewarded.size(), 1u);
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(AdsHelper::RequestCount(), 3);
    EXPECT_EQ(AdsHelper::AnswerCount(), 3);

    // Every call and answer is a journal line.
    std::ifstream in(data_ / AdsHelper::kJournalFile);
    std::string line, all;
    int lines = 0;
    while (std::getline(in, line)) ++lines, all += line + "\n";
    EXPECT_EQ(lines, 6) << all;
    EXPECT_NE(all.find("\"placement\":\"Boost_Magnet\""), std::string::npos) << all;
}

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
        {R"({"rewarded": false})", ERewardedPlacement::Upgrade_Item, false, 1},
        {R"({"rewarded": "fail", "placements": {"Boost_Level": "earned"}})", ERewardedPlacement::Boost_Level, true, 1},
        {R"({"placements": {"Boost_Level": "load_fail"}})", ERewardedPlacement::Boost_Level, false, 1},
        {R"({"frames": 0})", ERewardedPlacement::Money_x2, true, 1},  // at least the next frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        engine::PlatformConfig::Set(nlohmann::ordered_json{{"ads", nlohmann::ordered_json::parse(c.section)}});
        std::vector<bool> answers;
        AdsHelper::RewardedVideo::Show(c.placement, [&](bool ok) { answers.push_back(ok); });
        Frame(c.frames - 1);
        EXPECT_TRUE(answers.empty());
        Frame();
        EXPECT_EQ(answers, std::vector<bool>{c.earned});
        Frame(3);
        EXPECT_EQ(answers.size(), 1u);
    }
}

TEST_F(AdsHelperTest, BannerLoadsOnceAndShowsOnlyAfterLoad) {
    AdsHelper::Banner::Show();
    EXPECT_FALSE(AdsHelper::Banner::IsVisibled());
    AdsHelper::Banner::Load(EBannerPosition::Top);
    AdsHelper::Banner::Load(EBannerPosition::Bottom);  // kept from the first
    EXPECT_TRUE(AdsHelper::Banner::IsLoaded());
    EXPECT_EQ(AdsHelper::Banner::BannerPositionEnum(), EBannerPosition::Top);
    AdsHelper::Banner::Show();
    EXPECT_TRUE(AdsHelper::Banner::IsVisibled());
    AdsHelper::Banner::Hide();
    EXPECT_FALSE(AdsHelper::Banner::IsVisibled());
}

}  // namespace

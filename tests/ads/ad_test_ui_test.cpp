// The developers' ad test panel: one panel at a time, and the log of each call and its answer.
#include <string>

#include "ads/AdTestUI.h"
#include "tests/ads/AdsFixture.h"

using Korvane::Ads::AdManager;
using Korvane::Ads::AdTestUI;

namespace {

// Exercises a panel component that calls AdManager and writes each call and its answer to a text
// log. The panel comes from a resource template where its single instance is tested, and is added
// straight to a game object where only the log matters. With the fake adapter the test gives the
// answers itself, and they reach the log after the next Frame().
class AdTestUITest : public ads_test::AdsTest {
protected:
    void UsePanelTemplate() {
        const auto res = dir / "res";
        std::filesystem::create_directories(res / "Korvane");
        // The resource path is switched to this directory below, so the build settings have to
        // come along.
        std::filesystem::copy_file(std::filesystem::path(ASHGROVE_RESOURCE_DIR) / "Korvane/BuildSetting.json",
                                   res / "Korvane/BuildSetting.json", std::filesystem::copy_options::overwrite_existing);
        // The temporary stream is destroyed at the end of the statement, which closes the file
        // before the panel is loaded from it.
        std::ofstream(res / "AdTestUI.json") << R"({"name": "AdTestUI", "components": [{"type": "Korvane::Ads::AdTestUI"}]})";
        engine::Paths::SetResourcePath(res.string());
        engine::Resources::UnloadAll();
    }
    ads_test::FakeAdapter* StartFake() {
        auto owned = std::make_shared<std::unique_ptr<ads_test::FakeAdapter>>(std::make_unique<ads_test::FakeAdapter>());
        ads_test::FakeAdapter* fake = owned->get();
        AdManager::AdapterFactory = [owned] { return std::unique_ptr<Korvane::Ads::Adapter::IAdapter>(std::move(*owned)); };
        AdManager::Init();
        return fake;
    }
};

TEST_F(AdTestUITest, OnePanelAtATimeUntilClosed) {
    UsePanelTemplate();
    AdTestUI::Create();
    AdTestUI* first = AdTestUI::Current();
    ASSERT_NE(first, nullptr);
    AdTestUI::Create();
    EXPECT_EQ(AdTestUI::Current(), first);
    Frame();  // once started it outlives scene loads
    engine::SceneManager::LoadSceneNow(0);
    Frame();
    EXPECT_EQ(AdTestUI::Current(), first);
    first->OnClose();
    // Closing clears the current panel at once, without waiting for a frame, and a new one can be
    // created afterwards.
    EXPECT_EQ(AdTestUI::Current(), nullptr);
    Frame();
    AdTestUI::Create();
    EXPECT_NE(AdTestUI::Current(), nullptr);
}

TEST_F(AdTestUITest, LogsEachCallAndItsAnswer) {
    auto* panel = engine::GameObject::Create("AdTestUI")->AddComponent<AdTestUI>();
    panel->OnShowInterstitial();
    EXPECT_EQ(panel->LogText(), "\nAdManager.ShowInterstitial\nAdManager is disabled");
    panel->OnClearLog();
    EXPECT_EQ(panel->LogText(), "");

    ads_test::FakeAdapter* fake = StartFake();
    panel->OnShowInterstitial();
    EXPECT_EQ(panel->LogText(), "\nAdManager.ShowInterstitial\nInterstitial is not ready");
    // The panel looks at readiness itself and logs the reason, so the adapter is not asked.
    EXPECT_EQ(fake->interstitialRequests, 0);

    fake->ready = true;
    panel->OnShowRewardVideo();
    ASSERT_TRUE(fake->rewarded);
    fake->rewarded(AdManager::Code::SUCCESS);
    Frame();
    const std::string log = panel->LogText();
    // Entries begin with a newline, so the text after the last one is the newest entry, whatever
    // was logged before it.
    EXPECT_EQ(log.substr(log.rfind('\n') + 1), "AdManager.ShowRewardedVideo.onComplete : SUCCESS");

    panel->OnShowInterstitial();  // no pacing rules
    // This test opens no gate, yet the request reaches the adapter: the panel does not go through
    // the stage and interval checks.
    ASSERT_TRUE(fake->interstitial);
    fake->interstitial(true);
    Frame();
    EXPECT_EQ(panel->LogText().substr(panel->LogText().rfind('\n') + 1), "AdManager.ShowInterstitial.onComplete : True");

    panel->OnShowBanner();
    EXPECT_TRUE(AdManager::IsVisibleBanner());
    panel->OnHideBanner();
    EXPECT_FALSE(AdManager::IsVisibleBanner());
}

}  // namespace

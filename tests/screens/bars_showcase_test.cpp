// The top bar, the middle bar and the upgrade buttons over a stand-in arena, captured to PNGs by
// a headless script in their lobby, lobby-without-event and result states.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/render/SdlPainter.h"
#include "engine/resources/Template.h"
#include "engine/runtime/HostOptions.h"
#include "engine/runtime/Script.h"
#include "engine/ui/UI.h"
#include "screens/UI/MiddleView.h"
#include "screens/UI/TopView.h"
#include "tests/screens/BarsFixture.h"
#include "toolkit/Util/ObjectUtil.h"

using namespace engine;
using Ashgrove::RVRewardManager;
using Ashgrove::UserData;
using Ashgrove::UI::LobbyLinks;
using Ashgrove::UI::MiddleView;
using Ashgrove::UI::TopView;
using Korvane::Core::User;

namespace {

// Builds a plain scene behind the bars, fills the hooks and counters they read with fixed values,
// and takes one pair of bars through three states, each ending in a PNG. The hooks capture the
// test's `live` flag by reference, so flipping it changes what they answer without installing them
// again. The states run in order on the same objects. A capture passes when the script returns 0
// and the image decodes at 900 by 1600; what it depicts is not compared.
class BarsShowcaseTest : public bars_test::BarsTest {
protected:
    // A dark field with a few feed dots, and the lobby's upgrade buttons near the bottom.
    GameObject* Lobby() {
        auto* canvas = GameObject::CreateWith<RectTransform>("Arena");
        canvas->AddComponent<Canvas>();
        auto* bg = GameObject::CreateWith<RectTransform>("Field", canvas->transform());
        auto* rt = static_cast<RectTransform*>(bg->transform());
        // Anchors in opposite corners with a zero size delta stretch the field over its whole
        // canvas.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetSizeDelta({0, 0});
        bg->AddComponent<Image>()->SetColor(Color(0.10f, 0.16f, 0.22f, 1));
        const Color feed[] = {{1, 0.45f, 0.45f, 1}, {0.45f, 0.85f, 1, 1}, {1, 0.85f, 0.3f, 1}, {0.6f, 1, 0.5f, 1}};
        for (int i = 0; i < 40; ++i) {
            auto* dot = GameObject::CreateWith<RectTransform>("Feed", bg->transform());
            auto* d = static_cast<RectTransform*>(dot->transform());
            d->SetAnchorMin({0, 0});
            d->SetAnchorMax({0, 0});
            d->SetSizeDelta({18, 18});
            // Fixed multipliers scatter the dots the same way in every run: dot 5 gets 1055 % 860
            // + 20 = 215 across and 685 % 1500 + 50 = 735 up.
            d->SetAnchoredPosition({static_cast<float>((i * 211) % 860 + 20), static_cast<float>((i * 137) % 1500 + 50)});
            auto* img = dot->AddComponent<Image>();
            img->SetColor(feed[i % 4]);
            // Half of the 18-unit side, so the square is drawn as a disc.
            img->cornerRadius = 9;
        }
        auto* ui = GameObject::CreateWith<RectTransform>("LobbyStandIn");
        auto* uiCanvas = ui->AddComponent<Canvas>();
        uiCanvas->SetSortingOrder(8);
        auto* urt = static_cast<RectTransform*>(ui->transform());
        urt->SetSizeDelta({900, 1600});
        auto prefab = Resources::Load<Template>("UI/UpgradeButtonGroup");
        // ASSERT_NE returns without a value and cannot be used in a function that returns a
        // pointer, so the failure is recorded here and the caller checks the group for null.
        EXPECT_NE(prefab, nullptr);
        GameObject* group = Korvane::Util::ObjectUtil::Instantiate(prefab, ui->transform());
        // where the lobby view holds them: above the bottom edge
        if (group) static_cast<RectTransform*>(group->transform())->SetAnchoredPosition({0, 190});
        return group;
    }
    void Shoot(const char* file) {
        HostOptions opts;
        EXPECT_EQ(Script::Run(std::string("frames 30\nscreenshot shots/") + file + "\n", opts, "bars"), 0);
        const auto path = data_ / "shots" / file;
        PixelBuffer px;
        ASSERT_TRUE(DecodeImageFile(path.string(), px, nullptr));
        EXPECT_EQ(px.width, 900);
        EXPECT_EQ(px.height, 1600);
        // The target folder must already exist: copy_file creates no folders and throws when it
        // cannot write.
        if (const char* keep = std::getenv("ASHGROVE_KEEP_SHOTS"))
            std::filesystem::copy_file(path, std::filesystem::path(keep) / file,
                                       std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(BarsShowcaseTest, LobbyResultAndNoEventStates) {
    Application::ResetQuit();
    const DateTime now = Clock::Now();
    bool live = true;
    UserData::Onboarding_Done = true;
    LobbyLinks::IsAnyEventOnLive = [&] { return live; };
    LobbyLinks::GetCurrencyValue = [](auto) { return 12; };
    LobbyLinks::SecondsLeftToRegen = [](auto) { return std::optional<float>(272.0f); };
    // The balance of 12 lies between the two prices, 10 and 20, so one event can be paid for and
    // the other cannot.
    LobbyLinks::Christmas = {[&] { return live; }, [now] { return now.AddHours(76.4); }, [] { return 10; }, {}};
    LobbyLinks::Snack = {[&] { return live; }, [now] { return now.AddHours(5.2); }, [] { return 20; }, {}};
    LobbyLinks::IsWorldRankingRewardClaimable = [] { return true; };
    RVRewardManager::MagnetSec = 15;
    RVRewardManager::BonusSpeed = 1.5f;
    RVRewardManager::BonusLevel = 3;
    RVRewardManager::BonusCoin = RVRewardManager::CoinBoostFor(1, 0, 2);
    UserData::LevelUpgradeCount = 1;  // 1.6K: a video
    UserData::SpeedUpgradeCount = 0;  // 800: affordable
    UserData::ItemUpgradeCount = 2;   // 2.4K: a video
    UserData::SetJamCoin(35);
    // 1,200 coins cover the 800 upgrade but not the 1.6K and 2.4K ones, so a single capture holds
    // both kinds of button.
    User::SetCoin(1200);

    GameObject* upgrades = Lobby();
    ASSERT_NE(upgrades, nullptr);
    TopView* top = TopView::Instance();
    MiddleView* mid = MiddleView::Instance();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(mid, nullptr);
    top->Show();
    mid->Show();
    Shoot("bars_lobby.png");

    // No live event, plenty of coins: every upgrade is bought with coins.
    live = false;
    User::SetCoin(54321);
    top->Show();
    mid->Show();
    Shoot("bars_lobby_noevent.png");

    // A result screen opened: coins and gems only, no buttons.
    mid->Hide();
    // The upgrade group hangs on the test's own canvas, not on a bar, so it is hidden by hand.
    upgrades->SetActive(false);
    top->OnEndView();
    Shoot("bars_result.png");
}

}  // namespace

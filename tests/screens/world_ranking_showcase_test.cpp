// The ranking screen over the lobby's bars, captured to PNGs by a headless script: a new player,
// the player between generated neighbours with a reward to claim, the player fourth and second
// among the high rankers, and every reward claimed. ASHGROVE_KEEP_SHOTS=DIR keeps the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "appcore/Core/User.h"
#include "appcore/UserData.h"
#include "engine/core/Application.h"
#include "engine/render/SdlPainter.h"
#include "engine/runtime/HostOptions.h"
#include "engine/runtime/Script.h"
#include "screens/UI/MiddleView.h"
#include "screens/UI/TopView.h"
#include "tests/screens/WorldRankingFixture.h"

using namespace engine;
using Ashgrove::UserData;
using Ashgrove::UI::MiddleView;
using Ashgrove::UI::TopView;

namespace world_ranking_test {
namespace {

class WorldRankingShowcaseTest : public WorldRankingTest {
protected:
    void Shoot(const char* file) {
        HostOptions opts;
        EXPECT_EQ(Script::Run(std::string("frames 40\nscreenshot shots/") + file + "\n", opts, "world_ranking"), 0);
        const auto path = data_ / "shots" / file;
        PixelBuffer px;
        ASSERT_TRUE(DecodeImageFile(path.string(), px, nullptr));
        EXPECT_EQ(px.width, 900);
        EXPECT_EQ(px.height, 1600);
        if (const char* keep = std::getenv("ASHGROVE_KEEP_SHOTS"))
            std::filesystem::copy_file(path, std::filesystem::path(keep) / file,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    void Open(int totalScore) {
        UserData::TotalScore = totalScore;
        Ashgrove::WorldRanking::WorldRankingManager::Show();
    }
    void Close() {
        View()->Hide();
        Frame(30);
    }
};

TEST_F(WorldRankingShowcaseTest, ScreensOfTheRanking) {
    Application::ResetQuit();
    LoadStatics(1);
    WorldRankingManager::InstallLobbyLinks();
    Korvane::Core::User::SetCoin(4200);
    UserData::SetJamCoin(35);
    TopView* top = TopView::Instance();
    MiddleView* mid = MiddleView::Instance();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(mid, nullptr);
    top->Show();
    mid->Show();

    Open(0);
    Shoot("world_ranking_new.png");
    Close();

    Open(25000);  // rank 500,003: the first two rewards are claimable one after the other
    Shoot("world_ranking_low.png");
    Close();

    Open(55000);  // fourth
    Shoot("world_ranking_fourth.png");
    Close();

    Open(59000);  // second
    for (int i = 0; i < 4; ++i) View()->_rewardBoardView->_btn->Press();
    Shoot("world_ranking_second_claimed.png");
    Close();
    EXPECT_EQ(View()->_rewardBoardView->ShownData(), nullptr);
}

}  // namespace
}  // namespace world_ranking_test

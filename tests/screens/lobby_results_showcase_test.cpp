// The lobby (before the first match and later), the ranking board and the coin reward with its
// multiplier bar, from the shipped templates with made-up match values, captured to PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Screen.h"
#include "engine/render/SdlPainter.h"
#include "engine/runtime/HostOptions.h"
#include "engine/runtime/Script.h"
#include "appcore/Statics/DataBase.h"
#include "screens/Result/RankingView.h"
#include "gameplay/Skin/SkinManager.h"
#include "screens/Result/RewardView.h"
#include "tests/screens/LobbyResultFixture.h"
#include "toolkit/Util/ObjectUtil.h"

using namespace Ashgrove;
namespace fs = std::filesystem;

namespace {

// Puts one screen at a time in front of a plain backdrop, lets a script run for a few seconds and
// captures the result. SetUp feeds the hooks and user data the made-up match; each test then shows
// its screen and passes Shot the time to wait. Shot proves only that a readable image of the right
// size came out, so the look of a screen is left to whoever opens the PNG.
class LobbyResultsShowcase : public screens_test::LobbyResultTest {
protected:
    void SetUp() override {
        LobbyResultTest::SetUp();
        engine::Screen::SetSize(engine::Screen::kVirtualWidth, engine::Screen::kVirtualHeight);
        ResultHooks::PlayerEarnedCoin = [] { return 1250; };
        ResultHooks::PlayerRank = [] { return 3; };
        ResultHooks::PlayerLevel = [] { return 12; };
        // "Player" stands third in the list to agree with PlayerRank, which returns 3, and is
        // spelled like NickName below.
        ResultHooks::RankedSnakeNames = [] {
            return std::vector<std::string>{"Viper", "Mamba", "Player", "Cobra", "Python", "Adder"};
        };
        UserData::NickName = "Player";
        // A dark backdrop in place of the arena.
        auto* bg = engine::GameObject::CreateWith<engine::RectTransform>("Backdrop");
        bg->AddComponent<engine::Canvas>();
        auto* rt = bg->GetComponent<engine::RectTransform>();
        // Half of the 900 by 1600 size set on the next line.
        rt->SetAnchoredPosition({450, 800});
        rt->SetSizeDelta({900, 1600});
        bg->AddComponent<engine::Image>()->SetColor(engine::Color(0.17f, 0.23f, 0.33f, 1));
    }
    // The steps must end with a newline, because the screenshot command is appended directly:
    // "seconds 1.2\n" becomes two script lines. A failed ASSERT here leaves only Shot, and the
    // calling test goes on.
    void Shot(const std::string& name, const std::string& steps) {
        engine::HostOptions opts;
        ASSERT_EQ(engine::Script::Run(steps + "screenshot shots/" + name + ".png\n", opts, name), 0);
        engine::PixelBuffer px;
        ASSERT_TRUE(engine::DecodeImageFile((dir / "shots" / (name + ".png")).string(), px, nullptr));
        EXPECT_EQ(px.width, 900);
        EXPECT_EQ(px.height, 1600);
        // With the variable set, the PNG is also copied into that folder, replacing an earlier
        // one. The folder must exist, or copy_file throws.
        if (const char* keep = std::getenv("ASHGROVE_KEEP_SHOTS"))
            fs::copy_file(dir / "shots" / (name + ".png"), fs::path(keep) / (name + ".png"),
                          fs::copy_options::overwrite_existing);
    }
};

TEST_F(LobbyResultsShowcase, LobbyBeforeTheFirstMatchAndLater) {
    UserData::TotalAttemptCount = 0;
    Lobby::Show();
    Shot("lobby_first", "seconds 1.2\n");
    UserData::TotalAttemptCount = 3;
    Lobby::Show();
    Shot("lobby_later", "seconds 1.2\n");
}

TEST_F(LobbyResultsShowcase, RankingBoard) {
    auto* board = Korvane::Util::ObjectUtil::LoadAndInstantiate<RankingView>("UI/RankingView", nullptr);
    ASSERT_NE(board, nullptr);
    board->Init(true, nullptr);
    Shot("results_ranking", "seconds 1.5\n");
}

TEST_F(LobbyResultsShowcase, CoinRewardWithTheMultiplierBar) {
    auto* view = Korvane::Util::ObjectUtil::LoadAndInstantiate<UI::RewardView>("UI/RewardView", nullptr);
    ASSERT_NE(view, nullptr);
    view->Init(true);
    Shot("results_reward", "seconds 3.4\n");
}

TEST_F(LobbyResultsShowcase, SilhouetteProgress) {
    Korvane::Statics::DataBase::Clear();
    std::string sheet;
    ASSERT_TRUE(engine::ReadFile(engine::JoinPath(engine::Paths::ResourcePath(), "text/statics/SkinData_1.json"), sheet));
    // The skins have to be parsed before SkinManager::Init below, which runs on the freshly filled
    // table.
    Korvane::Statics::DataBase::Parse<Korvane::Statics::SkinData>(sheet);
    SkinManager::Reset();
    SkinManager::Init();
    Korvane::Statics::ShadowReward::ShadowRewardDatas.clear();
    auto row = std::make_shared<Korvane::Statics::ShadowReward>();
    row->order = 1;
    // Four plays are asked for and ShadowPlayCount is 2, so the silhouette is caught partway. The
    // order 1 and the skin 101 must match ShadowOrder and ShadowID.
    row->play_count = 4;
    row->reward_type = 1;
    row->reward_value = 101;
    Korvane::Statics::ShadowReward::ShadowRewardDatas = {row};
    UserData::ShadowOrder = 1;
    UserData::ShadowID = 101;
    UserData::ShadowPlayCount = 2;
    auto* view = Korvane::Util::ObjectUtil::LoadAndInstantiate<UI::RewardView>("UI/RewardView", nullptr);
    ASSERT_NE(view, nullptr);
    view->Init(true);
    Shot("results_silhouette", "seconds 3.0\n");
    // These tables are static and outlive the test, so they are emptied for whichever test runs
    // next.
    Korvane::Statics::ShadowReward::ShadowRewardDatas.clear();
    SkinManager::Reset();
    Korvane::Statics::DataBase::Clear();
}

}  // namespace

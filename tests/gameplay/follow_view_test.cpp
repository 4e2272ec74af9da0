// The follow camera of the shipped "Main" scene, in-process with every link of the game installed:
// a match from the lobby, the player's snake grown through its three transformations, and the
// time-over's boss fight. The player's head must stay where the player looks, its label above it,
// and the boss-fight view must show both fighters. Captures go to the data folder (and to
// $ASHGROVE_KEEP_SHOTS when it is set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/Core/App.h"
#include "appcore/Core/Loader.h"
#include "appcore/Core/SlackLogger.h"
#include "appcore/Core/User.h"
#include "appcore/Scenes/GameScenes.h"
#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Helper.h"
#include "appcore/UserData.h"
#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlPainter.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/PlatformConfig.h"
#include "engine/runtime/Script.h"
#include "engine/runtime/Systems.h"
#include "gameplay/Autopilot.h"
#include "gameplay/CameraManager.h"
#include "gameplay/GameStateManager.h"
#include "gameplay/IngameManager_Main.h"
#include "gameplay/Player.h"
#include "platform/StandIn.h"
#include "platform/analytics/AnalyticsPlatform.h"
#include "platform/attribution/Adjust.h"
#include "platform/firebase/Firebase.h"
#include "platform/remoteconfig/ByteBrew.h"
#include "platform/social/Facebook.h"
#include "screens/CountDownView.h"
#include "screens/GameLinks.h"
#include "season_event/EventViews.h"
#include "season_event/StartupLinks.h"
#include "screens/Lobby.h"
#include "screens/Result/EventRVRewardManager.h"
#include "screens/Result/ResultHooks.h"
#include "screens/UI/FadeView.h"
#include "screens/UI/InGameSource.h"
#include "screens/UI/LobbyLinks.h"
#include "tests/appcore/SaveFolderFixture.h"
#include "tests/fixtures/WholeGameReset.h"
#include "toolkit/Util/SimpleLoading.h"

namespace {

using engine::Vector3;


class FollowViewTest : public ashgrove_test::SaveFolderFixture {
protected:
    void SetUp() override {
        SaveFolderFixture::SetUp();
        engine::Clock::SetFixed(engine::DateTime(2026, 6, 1, 10, 0, 0));  // no season event
        ASSERT_TRUE(ashgrove_test::BootWholeGame(opts, 11));
    }
    void TearDown() override {
        ashgrove_test::ShutDownWholeGame();
        SaveFolderFixture::TearDown();
    }
    void Script(const std::string& text) {
        ASSERT_EQ(engine::Script::Run(text, opts, "view"), 0) << text << Tail();
    }
    void Shot(const std::string& name) {
        Script("screenshot shots/" + name + "\n");
        if (const char* keep = std::getenv("ASHGROVE_KEEP_SHOTS"))
            std::filesystem::copy_file(dir / "shots" / name, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    std::string Tail() const {
        std::string out;
        for (size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i) out += lines[i].text + "\n";
        return out;
    }
    // Plays on, the player's snake shielded so that no stronger snake ends the match meanwhile.
    void Play(Ashgrove::Player* player, double seconds) {
        for (double t = 0; t < seconds; t += 2.0) {
            player->ActiveInvincible();
            Script("seconds 2\n");
        }
    }
    // Top-left screen pixels, as in a capture.
    static engine::Vector2 OnScreen(const Vector3& world) {
        const Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, static_cast<float>(engine::Screen::height()) - s.y};
    }

    engine::HostOptions opts;
};

TEST_F(FollowViewTest, TheHeadStaysInViewThroughEveryTransformationAndTheBossFightShowsBoth) {
    Script("until-line Ready 20\nseconds 1.5\npress LobbyView.BTN_TapToStart\n");
    auto* match = dynamic_cast<Ashgrove::IngameManager_Main*>(Ashgrove::IngameManager::Instance());
    ASSERT_NE(match, nullptr);
    auto* player = dynamic_cast<Ashgrove::Player*>(match->Player());
    ASSERT_NE(player, nullptr);
    Ashgrove::CameraManager* camera = Ashgrove::CameraManager::Instance();
    ASSERT_NE(camera, nullptr);
    engine::Transform* label = player->LevelTMP() ? player->LevelTMP()->transform() : nullptr;
    ASSERT_NE(label, nullptr);
    Play(player, 4);
    Shot("view_normal.png");

    // Where the player looks: the middle of the portrait screen. The camera trails a moving head
    // by its speed over the follow rate, a few dozen pixels at most.
    const engine::Vector2 middle{450, 800};
    constexpr float kBand = 70;
    struct Step {
        int level;
        float orthoSize;  // 14, then +12, +24, +36
        const char* shot;
    } steps[] = {{1, 14, nullptr}, {50, 26, nullptr}, {200, 50, nullptr}, {400, 86, "view_late.png"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.level);
        while (player->Level() < s.level) player->TryAddBody(true, true);
        Play(player, 6);
        ASSERT_FALSE(player->IsDead());
        EXPECT_NEAR(camera->MainCamera()->orthographicSize, s.orthoSize, 0.5f);
        const engine::Vector2 head = OnScreen(player->HeadTF()->position());
        EXPECT_LT((head - middle).magnitude(), kBand) << head.x << "," << head.y;
        // The label stands over the head (easing after it as it moves), not beside it or below.
        // Where the label is drawn: its anchor raised by its screen offset (world units at its depth).
        engine::Vector2 over = OnScreen(label->position());
        const auto* cam = camera->MainCamera();
        const float ppu = static_cast<float>(engine::Screen::height()) / (2 * cam->orthographicSize);
        over.y -= player->LevelTMP()->offset.y * std::fabs(label->lossyScale().y) * ppu;
        EXPECT_LT(over.y, head.y - 10) << over.y << " vs " << head.y;
        EXPECT_LT(std::fabs(over.x - head.x), 90.0f);
        if (s.shot) Shot(s.shot);
    }

    // The clock runs out: the charge toward the boss, seen from the boss-fight view.
    match->SetLeftTime(0.1f);
    Script("until-log 보스전을 시작합니다 10\nseconds 1.5\n");
    ASSERT_TRUE(camera->IsBossFight());
    EXPECT_FALSE(camera->MainCamera()->orthographic);
    ASSERT_NE(match->Boss(), nullptr);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Ashgrove::CameraManager::IsInViewport(player->HeadTF()->position()));
        EXPECT_TRUE(Ashgrove::CameraManager::IsInViewport(match->Boss()->HeadTF()->position()));
        if (i == 1) Shot("view_boss.png");
        Script("seconds 0.5\n");
    }
}

}  // namespace

// The HUD mid-match, the revive popup, the start countdown and the time-over banner from the
// shipped templates over a plain arena, captured to PNG by a headless script.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlPainter.h"
#include "engine/render/Screen.h"
#include "engine/runtime/HostOptions.h"
#include "engine/runtime/Script.h"
#include "screens/UI/InGameView_Main.h"
#include "screens/UI/ReviveView.h"
#include "tests/screens/HudFixture.h"

using namespace engine;
using Ashgrove::UI::HudSnake;
using Ashgrove::UI::InGameSource;
using Ashgrove::UI::InGameView_Main;
using EAbilityType = Korvane::Statics::EAbilityType;

namespace {

// Gives each test a camera, a fixed screen size and a data folder of its own. MidMatch puts a HUD
// in play, the test lets time pass until the wanted moment, and Shot then writes the picture and
// checks it.
class HudShowcaseTest : public hud_test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's folder;
        // the folder is emptied first because an id can come round again.
        data_ = std::filesystem::temp_directory_path() / ("ashgrove-hudshots-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data_);
        Paths::SetPersistentDataPath(data_.string());
        Application::ResetQuit();
        Screen::SetSize(Screen::kVirtualWidth, Screen::kVirtualHeight);
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        auto* c = cam->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = Color(0.16f, 0.36f, 0.22f, 1);
    }
    void TearDown() override {
        HudTest::TearDown();
        Paths::SetPersistentDataPath("");
        std::filesystem::remove_all(data_);
    }
    // Runs a one-frame script that writes the PNG under the data folder, then decodes it and
    // checks its size. The pixels are not compared with a reference. A failed ASSERT here only
    // returns from Shot, so the test carries on with its next line.
    void Shot(const std::string& name) {
        HostOptions opts;
        ASSERT_EQ(Script::Run("frames 1\nscreenshot shots/" + name + "\n", opts, "hud"), 0);
        PixelBuffer px;
        ASSERT_TRUE(DecodeImageFile((data_ / "shots" / name).string(), px, nullptr));
        EXPECT_EQ(px.width, 900);
        EXPECT_EQ(px.height, 1600);
        // The folder named by the variable must already exist, since copy_file creates no
        // directories and throws when it fails.
        if (const char* keep = std::getenv("ASHGROVE_KEEP_SHOTS"))
            std::filesystem::copy_file(data_ / "shots" / name, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // A match in full swing: the player 7th, the crown up and to the left.
    InGameView_Main* MidMatch() {
        auto& src = InGameSource::Current();
        src.HasPlayer = [] { return true; };
        src.PlayerHeadPosition = [] { return Vector3::zero(); };
        src.PlayerRank = [] { return 7; };
        src.CrownPosition = [](Vector3& out) {
            out = {-260, 0, 90};
            return true;
        };
        auto* hud = Load<InGameView_Main>("UI/InGameView_Main");
        hud->Init();
        hud->Show();
        hud->StartNavigate();
        hud->SetBossLevel(12);
        hud->RefreshRanking({"Player", 9, true},
                            {HudSnake{"Viper", 31, false}, HudSnake{"Noodle", 24, false}, HudSnake{"Coil", 18, false}});
        hud->RefreshPlayerRank({"Player", 9, true}, 7);
        hud->RefreshBuffValue(EAbilityType::Move_Speed, 25);
        hud->RefreshBuffValue(EAbilityType::Gold_Amount, 30);
        hud->RefreshGameTime(42.3f);
        return hud;
    }
    std::filesystem::path data_;
};

TEST_F(HudShowcaseTest, MidMatchAndTimeAlert) {
    InGameView_Main* hud = MidMatch();
    ASSERT_NE(hud, nullptr);
    Frame(2);
    Shot("hud_match.png");
    // 3.4 seconds rounds to 00:03, which is late enough for the alert; the 42.3 set by MidMatch is
    // not.
    hud->RefreshGameTime(3.4f);
    Frame(2);
    Shot("hud_alert.png");
}

TEST_F(HudShowcaseTest, RevivePopup) {
    InGameView_Main* hud = MidMatch();
    ASSERT_NE(hud, nullptr);
    hud->ShowReviveView([] {}, [] {});
    // Past the 2.5 seconds after which the no-thanks button appears, and short of the 5 seconds at
    // which the popup times out.
    Seconds(2.75);
    Shot("hud_revive.png");
}

TEST_F(HudShowcaseTest, StartCountdownAndAdCountdown) {
    auto* cd = Ashgrove::CountDownView::Instance();
    ASSERT_NE(cd, nullptr);
    cd->ShowCountDown_Start([] {});
    Seconds(1.2);
    Shot("hud_countdown.png");
    // The start count is still running after 1.2 seconds, so it is cut off before the same overlay
    // takes the ad count.
    cd->Release();
    InGameView_Main* hud = MidMatch();
    ASSERT_NE(hud, nullptr);
    cd->ShowCountDown_AD([] {});
    Seconds(1.6);
    Shot("hud_adcountdown.png");
}

TEST_F(HudShowcaseTest, TimeOverBanner) {
    InGameView_Main* hud = MidMatch();
    ASSERT_NE(hud, nullptr);
    hud->RefreshGameTime(0);
    hud->OnEnd();
    hud->ShowTimeOver([] {});
    Seconds(0.75);
    Shot("hud_timeover.png");
    // About 2.25 seconds in all: the blackout has cleared by then and the boss text is showing.
    Seconds(1.5);
    Shot("hud_bossfight.png");
}

}  // namespace

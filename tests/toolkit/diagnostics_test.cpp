// The frame-rate meter and its overlay, the texture-scaling tool and the camera screenshot.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLabels.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SdlPainter.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Systems.h"
#include "tests/toolkit/LogCapture.h"
#include "toolkit/Util/FrameHelper.h"
#include "toolkit/Util/ScreenShotUtil.h"
#include "toolkit/Util/SelectIconUtil.h"
#include "toolkit/Util/TextureScaleUtil.h"

using namespace engine;
using Korvane::Util::FrameHelper;
using Korvane::Util::ScreenShotUtil;
using Korvane::Util::SelectIconUtil;
using Korvane::Util::TextureScaleUtil;
namespace fs = std::filesystem;
using toolkit_test::LogCapture;
using toolkit_test::LogLine;

namespace {

// The meter, the debug labels, the scene list and the frame loop are process-wide state, so each
// test starts and ends with a full reset. Without it, a window filled or a listener added by one
// test would leak into the next.
class FrameHelperTest : public ::testing::Test {
protected:
    // Rebuilds the engine from nothing: the world is emptied first, then the loop's systems are
    // reinstalled, then the static helpers are cleared. The build list has to be set before the
    // load because scenes are loaded by index. Two empty scenes are listed so that a test can
    // switch from 0 to 1.
    void SetUp() override {
        World::Reset();
        FrameLoop::ResetSystems();
        InstallEngineSystems();
        MainThread::Clear();
        Time::Reset();
        DebugLabels::Reset();
        FrameHelper::Reset();
        SceneManager::SetBuildList({{"A", [](Scene&) {}}, {"B", [](Scene&) {}}});
        SceneManager::LoadSceneNow(0);
    }
    // Ends by installing the engine systems again, so the shared loop is left populated rather
    // than empty for whatever test runs next.
    void TearDown() override {
        FrameHelper::Reset();
        DebugLabels::Reset();
        World::Reset();
        FrameLoop::ResetSystems();
        InstallEngineSystems();
    }
    // Each value is one frame's length in seconds, so the expected rate is its reciprocal: 0.25
    // gives 4 FPS and 0.125 gives 8.
    static void Frames(std::initializer_list<double> dts) {
        for (double dt : dts) FrameLoop::Step(dt);
    }
};

TEST_F(FrameHelperTest, InitAgainKeepsTheOneMeasuringObjectAcrossScenes) {
    FrameHelper::Init(true, 60);
    auto* first = FrameHelper::Component();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "[FrameHelper]");
    FrameHelper::Init(true, 60);
    // The scene change comes between two Init calls, so the pointer comparison below proves both
    // that the object survives the load and that the last Init, despite its different arguments,
    // reuses it.
    SceneManager::LoadSceneNow(1);
    FrameHelper::Init(false, 5);
    FrameLoop::Step(0.25);
    EXPECT_EQ(FrameHelper::Component(), first);
    std::vector<FrameHelper::Comp*> all;
    // The loop runs once, over the object found by name. Counting the components on it catches an
    // Init that adds a second one to the same object, which the pointer comparison alone would
    // miss.
    for (auto* go : {GameObject::Find("[FrameHelper]")}) {
        ASSERT_NE(go, nullptr);
        go->GetComponents(all);
    }
    EXPECT_EQ(all.size(), 1u);
}

// The frames read 4, 8 and 2 FPS. With averaging off, FPS is the latest frame's rate, and the
// average stays at 0 and is never marked valid.
TEST_F(FrameHelperTest, WithoutAveragingTracksFpsMinAndMax) {
    FrameHelper::Init();
    Frames({0.25, 0.125, 0.5});
    EXPECT_FLOAT_EQ(FrameHelper::FPS(), 2);
    EXPECT_FLOAT_EQ(FrameHelper::MaxFPS(), 8);
    EXPECT_FLOAT_EQ(FrameHelper::MinFPS(), 2);
    EXPECT_FLOAT_EQ(FrameHelper::AvgFPS(), 0);
    EXPECT_FALSE(FrameHelper::ValidAvgFPS());
}

TEST_F(FrameHelperTest, MinAndMaxRestartWhenTheFirstWindowCompletes) {
    FrameHelper::Init(true, 4);
    Frames({0.5, 0.125, 0.25});
    EXPECT_FALSE(FrameHelper::ValidAvgFPS());
    EXPECT_FLOAT_EQ(FrameHelper::MaxFPS(), 8);
    Frames({0.25});  // fills the window: 2, 8, 4, 4
    EXPECT_TRUE(FrameHelper::ValidAvgFPS());
    // The average is the mean of the per-frame rates, (2 + 8 + 4 + 4) / 4 = 4.5, not frames
    // divided by elapsed time, which would give about 3.6.
    EXPECT_FLOAT_EQ(FrameHelper::AvgFPS(), 4.5f);
    EXPECT_FLOAT_EQ(FrameHelper::OldAvgFPS(), 4.5f);
    EXPECT_EQ(FrameHelper::FPS(), 0);
    // 300 and 0 are the starting values of the minimum and maximum, chosen so that the next
    // ordinary frame replaces both. The 2 and 8 seen while the window was filling are gone.
    EXPECT_EQ(FrameHelper::MinFPS(), 300);
    EXPECT_EQ(FrameHelper::MaxFPS(), 0);
    Frames({0.25});
    EXPECT_FLOAT_EQ(FrameHelper::MinFPS(), 4);
    EXPECT_FLOAT_EQ(FrameHelper::MaxFPS(), 4);
    // The window slides by one frame: the new 4 replaces the oldest sample, 2, so the sum goes
    // from 18 to 20.
    EXPECT_FLOAT_EQ(FrameHelper::AvgFPS(), 5.0f);  // 4, 8, 4, 4
}

TEST_F(FrameHelperTest, AZeroFrameTimeLeavesTheAverageFinite) {
    FrameHelper::Init(true, 4);
    // The zero-length frame has no finite rate and must not take a slot: the window of 4 fills
    // only on the fifth frame, from the four samples of 4 FPS.
    Frames({0.25, 0.25, 0.0, 0.25, 0.25});
    EXPECT_TRUE(std::isfinite(FrameHelper::AvgFPS()));
    EXPECT_TRUE(FrameHelper::ValidAvgFPS());
    EXPECT_FLOAT_EQ(FrameHelper::AvgFPS(), 4);
    Frames({0.0, 0.0});
    EXPECT_FLOAT_EQ(FrameHelper::FPS(), 0);  // cleared with the window; zero frames add nothing
    Frames({0.5, 0.5, 0.5, 0.5});
    EXPECT_FLOAT_EQ(FrameHelper::AvgFPS(), 2);
    // This is the eighth counted sample, so a second full window has passed. A maximum of 2 rather
    // than 0 shows that the restart happens only at the first completion.
    EXPECT_FLOAT_EQ(FrameHelper::MaxFPS(), 2);
}

// The distance is measured from the last announced average, or from the first full window's
// average if nothing was announced yet, not from the previous frame. That is why two steps of 0.5,
// from 4 to 4.5 to 5, add up to one event.
TEST_F(FrameHelperTest, TheChangeEventNeedsAMoveOfAtLeastOne) {
    struct Case {
        std::vector<double> after;  // frame times once the window of 2 is full at 4 FPS
        std::vector<float> heard;
    };
    const std::vector<Case> cases{
        {{0.25, 0.25}, {}},
        {{1 / 4.5}, {}},               // avg 4.25
        {{0.2}, {}},                   // avg 4.5: still below 1 away
        {{0.2, 0.2}, {5}},             // 4.5, then 5 announces once
        {{0.125}, {6}},                // avg 6
        {{0.125, 1 / 6.5, 0.125}, {6, 7.25f}},  // 6 (announced), 7.25 (announced), 8 (0.75 away)
    };
    for (const auto& c : cases) {
        // The cases share one test body, so the fixture is cycled by hand. Otherwise a case would
        // start with the window and the announced average left by the one before it.
        TearDown();
        SetUp();
        FrameHelper::Init(true, 2);
        std::vector<float> heard;
        // Registered before the window fills, so the checks also prove that reaching the first
        // valid average, 4, is not itself announced.
        auto token = FrameHelper::AddOnChangeFrameListener([&](float avg) { heard.push_back(avg); });
        Frames({0.25, 0.25});
        ASSERT_TRUE(FrameHelper::ValidAvgFPS());
        for (double dt : c.after) FrameLoop::Step(dt);
        ASSERT_EQ(heard.size(), c.heard.size());
        for (size_t i = 0; i < heard.size(); ++i) EXPECT_NEAR(heard[i], c.heard[i], 1e-4);
        // The listener refers to this iteration's vector, so it has to be removed before the
        // vector goes out of scope. The two frames at 100 FPS that follow would move the average
        // far enough to fire if it were still registered.
        FrameHelper::RemoveOnChangeFrameListener(token);
        Frames({0.01, 0.01});
        EXPECT_EQ(heard.size(), c.heard.size());
    }
}

TEST_F(FrameHelperTest, TheOverlayShowsThreeLabelsWhileVisible) {
    FrameHelper::Init(true, 2);
    Frames({0.25, 0.25});
    EXPECT_EQ(DebugLabels::shownCount(), 0);
    // Visibility takes effect through the frame loop: a frame has to run after each SetVisible
    // call before the label count changes.
    FrameHelper::SetVisible(true);
    Frames({0.25});
    EXPECT_EQ(DebugLabels::shownCount(), 3);
    PixelBuffer px;
    std::string error;
    ASSERT_TRUE(ScreenCapture::CaptureToPixels(px, &error)) << error;
    // The warm yellow average line at the top left.
    int yellow = 0;
    for (int y = 15; y < 47; ++y)
        for (int x = 15; x < 300; ++x) {
            const uint8_t* p = &px.rgba[static_cast<size_t>((y * px.width + x) * 4)];
            if (p[0] > 200 && p[1] > 180 && p[2] < 80) ++yellow;
        }
    EXPECT_GT(yellow, 50);
    // The boxes are 0.02 H high, less than a line of the font: the brackets' tails below the box
    // are still drawn, above the next label.
    const int boxBottom = 15 + static_cast<int>(0.02f * px.height), nextTop = 15 + static_cast<int>(0.0225f * px.height);
    int tails = 0;
    for (int y = boxBottom; y < nextTop; ++y)
        for (int x = 15; x < 300; ++x) {
            const uint8_t* p = &px.rgba[static_cast<size_t>((y * px.width + x) * 4)];
            if (p[0] > 200 && p[1] > 180 && p[2] < 80) ++tails;
        }
    EXPECT_GT(tails, 0);
    FrameHelper::SetVisible(false);
    Frames({0.25});
    EXPECT_EQ(DebugLabels::shownCount(), 0);
}

// --- texture scaling -----------------------------------------------------------------------

PixelBuffer Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    PixelBuffer p{w, h, {}};
    for (int i = 0; i < w * h; ++i) p.rgba.insert(p.rgba.end(), {r, g, b, a});
    return p;
}

TEST(TextureScaleUtilTest, EverySampleStaysInsideTheSource) {
    struct Case {
        int sw, sh, w, h;
    };
    // One-pixel sources, single rows and columns, up and down, and more rows than threads.
    const std::vector<Case> cases{{1, 1, 4, 4}, {1, 1, 1, 1}, {5, 1, 3, 7}, {1, 6, 9, 2}, {2, 2, 64, 64},
                                  {64, 64, 3, 3}, {7, 5, 7, 5}, {3, 200, 5, 301}};
    for (bool bilinear : {true, false})
        for (Case c : cases) {
            SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " -> " << c.w << "x" << c.h << " "
                                            << (bilinear ? "bilinear" : "point"));
            // ChangeScale overwrites the picture it is given, so every combination needs a fresh
            // source.
            PixelBuffer px = Solid(c.sw, c.sh, 10, 200, 30);
            LogCapture log;
            ASSERT_TRUE(TextureScaleUtil::ChangeScale(&px, c.w, c.h, bilinear));
            EXPECT_EQ(px.width, c.w);
            EXPECT_EQ(px.height, c.h);
            ASSERT_EQ(px.rgba.size(), static_cast<size_t>(c.w * c.h * 4));
            // A uniform source stays uniform only if no sample came from outside it.
            EXPECT_EQ(px.rgba, Solid(c.w, c.h, 10, 200, 30).rgba);
            // Other log lines are allowed here, since scaling may report its progress. Only errors
            // fail the case.
            for (auto& l : log.lines) EXPECT_NE(l.type, LogType::Error) << l.text;
        }
}

TEST(TextureScaleUtilTest, PointAndBilinearSampling) {
    PixelBuffer row{4, 1, {0, 0, 0, 255, 90, 0, 0, 255, 180, 0, 0, 255, 240, 0, 0, 255}};
    PixelBuffer point = row;
    // The point ratio is 4 / 2 = 2, so output pixel 1 reads source pixel 2, whose red is 180.
    // Index 4 is the red byte of the second pixel.
    ASSERT_TRUE(TextureScaleUtil::ChangeScale(&point, 2, 1, false));
    EXPECT_EQ(point.rgba[0], 0);
    EXPECT_EQ(point.rgba[4], 180);
    // Bilinear ratio (4 - 1) / 2: x 0 -> 0, x 1 -> 1.5, halfway between 90 and 180.
    PixelBuffer smooth = row;
    ASSERT_TRUE(TextureScaleUtil::ChangeScale(&smooth, 2, 1, true));
    EXPECT_EQ(smooth.rgba[0], 0);
    EXPECT_EQ(smooth.rgba[4], 135);
}

TEST(TextureScaleUtilTest, BandsOnWorkerThreadsCoverEveryRow) {
    // Each source row its own colour; point sampling at the same size must copy every row.
    const int h = 257;
    PixelBuffer px{2, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 2; ++x) px.rgba.insert(px.rgba.end(), {uint8_t(y), uint8_t(y / 256), 7, 255});
    const PixelBuffer before = px;
    LogCapture log;
    ASSERT_TRUE(TextureScaleUtil::ChangeScale(&px, 2, h, false));
    EXPECT_EQ(px.rgba, before.rgba);
    // The begin and end messages are expected only when more than one hardware thread is reported.
    // They must then be the only lines, in this order, with exactly this spelling.
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_EQ(log.lines, (std::vector<LogLine>{{"Scaleing Process Begin.", LogType::Log},
                                                   {"Scaleing Process End.", LogType::Log}}));
    }
}

TEST(TextureScaleUtilTest, RefusesAMissingPictureAndEmptySizes) {
    PixelBuffer px = Solid(2, 2, 1, 2, 3);
    PixelBuffer empty;
    struct Case {
        PixelBuffer* tex;
        int w, h;
        const char* error;
    };
    // A null pointer and a picture without pixels give the same message, while zero and negative
    // sizes are refused by dimension. Each refusal logs exactly one error.
    for (Case c : {Case{nullptr, 2, 2, "[TextureScaleUtil.ChangeScale] 텍스쳐가 정상적이지 않습니다."},
                   Case{&empty, 2, 2, "[TextureScaleUtil.ChangeScale] 텍스쳐가 정상적이지 않습니다."},
                   Case{&px, 0, 2, "[TextureScaleUtil.ChangeScale] width 가 정상적이지 않습니다."},
                   Case{&px, 2, 0, "[TextureScaleUtil.ChangeScale] height 가 정상적이지 않습니다."},
                   Case{&px, -3, 2, "[TextureScaleUtil.ChangeScale] width 가 정상적이지 않습니다."}}) {
        LogCapture log;
        EXPECT_FALSE(TextureScaleUtil::ChangeScale(c.tex, c.w, c.h));
        EXPECT_EQ(log.lines, (std::vector<LogLine>{{c.error, LogType::Error}}));
    }
    // The same 2 x 2 picture is passed in three of the cases, so this also checks that a refused
    // call does not resize it.
    EXPECT_EQ(px.width, 2);
}

// --- screenshots ---------------------------------------------------------------------------

class ScreenShotTest : public FrameHelperTest {
protected:
    void SetUp() override {
        // The base setup must come first: it resets the world and loads the scene, so a camera
        // created earlier would not survive it.
        FrameHelperTest::SetUp();
        // The process id and a random number keep test processes running in parallel out of each
        // other's folders.
        root = fs::temp_directory_path() /
               ("ashgrove-shot-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "data");
        fs::create_directories(root / "outside");
        Paths::SetPersistentDataPath((root / "data").string());
        auto* go = GameObject::Create("Camera");
        camera = go->AddComponent<Camera>();
        camera->orthographic = true;
        camera->backgroundColor = Color(0.2f, 0.6f, 1.0f, 1.0f);
        go->transform()->SetPosition({0, 0, -10});
    }
    void TearDown() override {
        Paths::SetPersistentDataPath("");
        std::error_code ec;
        // The error_code overload keeps a failed clean-up from throwing, so the base teardown
        // still runs.
        fs::remove_all(root, ec);
        FrameHelperTest::TearDown();
    }
    std::string Data(const std::string& rel) const { return (root / "data" / rel).string(); }
    fs::path root;
    Camera* camera = nullptr;
};

// The rows cover a name without an extension, which gains ".png", a name that already has it and
// is not given a second one, and an absolute folder that is accepted because it lies inside the
// data folder. The folders do not exist beforehand.
TEST_F(ScreenShotTest, WritesASquarePngOfTheCameraInsideTheDataFolder) {
    struct Case {
        std::string folder, name, file;
    };
    for (const Case& c : std::vector<Case>{{"shots/", "first", "shots/first.png"},
                                           {"shots/deeper/", "two.png", "shots/deeper/two.png"},
                                           {Data("abs"), "x", "abs/x.png"}}) {
        LogCapture log;
        ASSERT_TRUE(ScreenShotUtil::SaveScene(c.folder, c.name, camera, 64)) << c.folder;
        PixelBuffer px;
        ASSERT_TRUE(DecodeImageFile(Data(c.file), px)) << c.file;
        EXPECT_EQ(px.width, 64);
        EXPECT_EQ(px.height, 64);
        // The byte offset of the pixel at row 32, column 32. The scene has nothing but the camera,
        // so it shows the background: red 0.2 x 255 = 51 and blue 255, with 2 levels allowed for
        // rounding.
        const uint8_t* mid = &px.rgba[static_cast<size_t>((32 * 64 + 32) * 4)];
        EXPECT_NEAR(mid[0], 51, 2);
        EXPECT_NEAR(mid[2], 255, 2);
        ASSERT_FALSE(log.lines.empty());
        EXPECT_EQ(log.lines.back().text, "<color=#00ff55>화면 저장을 완료했습니다.</color>\n" +
                                             Paths::PersistentDataPath() + "/" + c.file);
    }
}

TEST_F(ScreenShotTest, RefusesEveryPathThatLeavesTheDataFolder) {
    // A link inside the data folder that points out of it. A check on the path text alone would
    // accept "link", so the links have to be resolved first, even for "link/deeper", whose last
    // part does not exist.
    fs::create_symlink(root / "outside", root / "data" / "link");
    struct Case {
        std::string folder, name;
    };
    for (const Case& c : std::vector<Case>{{"../outside", "a"},
                                           {(root / "outside").string(), "a"},
                                           {"shots", "../../outside/a"},
                                           {"link", "a"},
                                           {"link/deeper", "a"},
                                           {"/", "a"}}) {
        SCOPED_TRACE(c.folder + " | " + c.name);
        LogCapture log;
        EXPECT_FALSE(ScreenShotUtil::SaveScene(c.folder, c.name, camera, 32));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].type, LogType::Error);
        // rfind with position 0 is a prefix test, so the message may go on after the fixed text.
        EXPECT_EQ(log.lines[0].text.rfind("[ScreenShotUtil.SaveScene] 데이터 폴더 밖에는 저장할 수 없습니다.", 0), 0u);
    }
    EXPECT_TRUE(fs::is_empty(root / "outside"));
    // The refusal has to come before any folder is created, or the third row would leave an empty
    // "shots" behind.
    EXPECT_FALSE(fs::exists(root / "data" / "shots"));
}

// Each row supplies one more argument than the last, and only the first missing one is reported:
// folder, then name, then camera.
TEST_F(ScreenShotTest, MissingArgumentsAreRefusedInOrder) {
    struct Case {
        std::string folder, name;
        bool withCamera;
        const char* error;
    };
    for (const Case& c : std::vector<Case>{
             {"", "", false, "[ScreenShotUtil.SaveScene] 폴더 경로가 정상적이지 않습니다."},
             {"shots", "", false, "[ScreenShotUtil.SaveScene] 파일 이름이 지정되지 않았습니다."},
             {"shots", "a", false, "[ScreenShotUtil.SaveScene] 카메라가 지정되지 않았습니다."}}) {
        LogCapture log;
        EXPECT_FALSE(ScreenShotUtil::SaveScene(c.folder, c.name, c.withCamera ? camera : nullptr, 32));
        EXPECT_EQ(log.lines, (std::vector<LogLine>{{c.error, LogType::Error}}));
    }
}

TEST(SelectIconUtilTest, BuildsIconNamesAndChangesNothing) {
    EXPECT_EQ(SelectIconUtil::IconName(SelectIconUtil::LabelIcon::Red), "sv_label_6");
    EXPECT_EQ(SelectIconUtil::IconName(SelectIconUtil::Icon::DiamondPurple), "sv_icon_dot15_pix16_gizmo");
    // These calls have no assertion. The test only requires that both return normally when given
    // no object.
    SelectIconUtil::SetIcon(nullptr, SelectIconUtil::Icon::CircleGray);
    SelectIconUtil::RemoveIcon(nullptr);
}

}  // namespace

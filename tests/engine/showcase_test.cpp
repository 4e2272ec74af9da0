// A whole scene from a data file, drawn and captured by a headless script.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/SdlPainter.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HostOptions.h"
#include "engine/runtime/Script.h"
#include "engine/runtime/Systems.h"
#include "engine/ui/Selectable.h"

using namespace engine;

namespace {

// Loads a scene from a data file, lets a script run two frames, tap the start button and take a
// screenshot, then decodes the picture and checks its size. The click counter shows that the tap
// went through the input path to the button. Resource and data paths are global, so they are set
// before loading and cleared at the end.
TEST(ShowcaseTest, ScriptCapturesWorldAndUi) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path data = fs::temp_directory_path() / ("ashgrove-showcase-" + std::to_string(::getpid()));
    fs::remove_all(data);
    Paths::SetPersistentDataPath(data.string());
    Paths::SetResourcePath(std::string(ASHGROVE_FIXTURE_DIR) + "/resources");
    ResetEngineState();
    Application::ResetQuit();
    SceneManager::SetBuildList({RegisterSceneFile("Showcase", "scenes/Showcase")});
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));

    int clicks = 0;
    auto* start = GameObject::Find("Canvas/BTN_Start");
    ASSERT_NE(start, nullptr);
    start->GetComponent<Button>()->onClick.Add([&] { ++clicks; });

    HostOptions opts;
    // The button sits 160 px above the bottom edge of the 900 x 1600 screen.
    EXPECT_EQ(Script::Run("frames 2\ntap 450 1440\nscreenshot shots/showcase.png\n", opts, "showcase"), 0);
    EXPECT_EQ(clicks, 1);

    PixelBuffer px;
    ASSERT_TRUE(DecodeImageFile((data / "shots/showcase.png").string(), px, nullptr));
    EXPECT_EQ(px.width, 900);
    EXPECT_EQ(px.height, 1600);
    // Copies the picture out before the folder is deleted below; the target folder must already
    // exist.
    if (const char* keep = std::getenv("ASHGROVE_KEEP_SHOTS")) fs::copy_file(data / "shots/showcase.png", fs::path(keep) / "showcase.png", fs::copy_options::overwrite_existing);

    World::Reset();
    Resources::UnloadAll();
    Paths::SetResourcePath("");
    Paths::SetPersistentDataPath("");
    fs::remove_all(data);
}

}  // namespace

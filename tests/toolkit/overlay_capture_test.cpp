// The toast notice and the busy indicator from the shipped templates, driven by a headless
// script and captured to PNG.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlPainter.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HostOptions.h"
#include "engine/runtime/Script.h"
#include "engine/runtime/Systems.h"
#include "engine/ui/UI.h"
#include "toolkit/Util/STM/SimpleToastMessage.h"
#include "toolkit/Util/SimpleLoading.h"

using namespace engine;
using Korvane::Util::SimpleLoading;
using Korvane::Util::STM::SimpleToastMessage;

namespace {

// A plain lobby-like backdrop so the overlays have something to sit on.
void BuildBackdrop(Scene&) {
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color(0.09f, 0.13f, 0.24f, 1);

    // The canvas holds a translucent card centred on it, and the card holds the title, so the
    // overlays are captured over several layers instead of a flat colour.
    auto* canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
    auto* card = GameObject::CreateWith<RectTransform>("Card", canvasGo->transform());
    auto* rt = static_cast<RectTransform*>(card->transform());
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta({720, 900});
    auto* img = card->AddComponent<Image>();
    img->SetColor(Color(1, 1, 1, 0.12f));
    img->cornerRadius = 48;
    auto* titleGo = GameObject::CreateWith<RectTransform>("Title", card->transform());
    auto* trt = static_cast<RectTransform*>(titleGo->transform());
    // The title is anchored along the card's top edge with its pivot there too, so a width delta
    // of 0 keeps the card's 720 units and the 160 extend downwards.
    trt->SetAnchors({0, 1}, {1, 1});
    trt->SetPivot({0.5f, 1});
    trt->SetSizeDelta({0, 160});
    auto* title = titleGo->AddComponent<Text>();
    title->SetText("SKIN SHOP / 스킨 상점");
    title->SetFontSize(56);
    title->SetBold(true);
    title->SetAlignment(TextAnchor::MiddleCenter);
}

TEST(OverlayCaptureTest, ToastAndBusyIndicatorScreenshots) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder, and the removal below clears files left by an earlier process with the same
    // id.
    const fs::path data = fs::temp_directory_path() / ("ashgrove-overlays-" + std::to_string(::getpid()));
    fs::remove_all(data);
    Paths::SetPersistentDataPath(data.string());
    Paths::SetResourcePath(ASHGROVE_RESOURCE_DIR);
    // Unloading comes after the resource path is set, so the templates are read from that path and
    // not taken from what an earlier test loaded.
    Resources::UnloadAll();
    World::Reset();
    FrameLoop::ResetSystems();
    InstallEngineSystems();
    Time::Reset();
    Application::ResetQuit();
    SimpleToastMessage::ResetForTests();
    SimpleLoading::ResetForTests();
    Screen::SetSize(Screen::kVirtualWidth, Screen::kVirtualHeight);
    SceneManager::SetBuildList({{"Overlays", BuildBackdrop}});
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));

    HostOptions opts;
    int toastDone = 0;
    SimpleToastMessage::Show("NOT ENOUGH COINS · 코인이 부족합니다", [&] { ++toastDone; });
    ASSERT_NE(SimpleToastMessage::View(), nullptr);
    // Half a second falls in the toast's hold: it takes 0.25 s to fade in and starts to fade out
    // at 2.25 s.
    EXPECT_EQ(Script::Run("seconds 0.5\nscreenshot shots/toast.png\n", opts, "toast"), 0);

    SimpleLoading::ShowPartsOfScreen();
    ASSERT_TRUE(SimpleLoading::IsVisiblePartsOfScreen());
    // The two scripts add up to 0.5 + 2.3 = 2.8 s, past the toast's 2.5 s, so its callback has run
    // once and the toast has finished when this picture is taken.
    EXPECT_EQ(Script::Run("seconds 2.3\nscreenshot shots/busy.png\n", opts, "busy"), 0);
    EXPECT_EQ(toastDone, 1);
    SimpleLoading::HidePartsOfScreen();
    EXPECT_FALSE(SimpleLoading::IsVisiblePartsOfScreen());

    for (const char* shot : {"toast.png", "busy.png"}) {
        PixelBuffer px;
        ASSERT_TRUE(DecodeImageFile((data / "shots" / shot).string(), px, nullptr)) << shot;
        EXPECT_EQ(px.width, 900);
        EXPECT_EQ(px.height, 1600);
        // The variable must name an existing folder, because copy_file throws otherwise; the copy
        // has to happen here, since the data folder is deleted at the end.
        if (const char* keep = std::getenv("ASHGROVE_KEEP_SHOTS"))
            fs::copy_file(data / "shots" / shot, fs::path(keep) / shot, fs::copy_options::overwrite_existing);
    }

    // The overlays, world, resources and paths are static state shared by the whole process, so
    // they are put back before the next test runs.
    SimpleToastMessage::ResetForTests();
    SimpleLoading::ResetForTests();
    World::Reset();
    Resources::UnloadAll();
    Paths::SetResourcePath("");
    Paths::SetPersistentDataPath("");
    fs::remove_all(data);
}

}  // namespace

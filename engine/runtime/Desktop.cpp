#include "engine/runtime/Desktop.h"
#include "engine/audio/AudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Parse.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlPainter.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Host.h"

namespace engine {

namespace {

const bool g_installed = [] {
    Host::DesktopRunner() = [](const HostOptions& opts) { return Desktop::Run(opts); };
    return true;
}();

long long AutoCloseFrames() {
    const char* v = std::getenv("ASHGROVE_DESKTOP_AUTOCLOSE_FRAMES");
    int64_t n = 0;
    if (v && TryParseInt64(v, n) && n > 0) return n;
    return 0;
}

}  // namespace

void Desktop::FitWindow(int usableWidth, int usableHeight, int& w, int& h) {
    const double aspect = static_cast<double>(Screen::kVirtualWidth) / Screen::kVirtualHeight;
    h = std::max(160, static_cast<int>(std::lround(usableHeight * 0.9)));
    w = static_cast<int>(std::lround(h * aspect));
    if (usableWidth > 0 && w > usableWidth) {
        w = usableWidth;
        h = static_cast<int>(std::lround(w / aspect));
    }
}

std::string Desktop::KeyName(int keycode) {
    std::string n = SDL_GetKeyName(static_cast<SDL_Keycode>(keycode));
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return n;
}

int Desktop::Run(const HostOptions&) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "ashgrove: no display available (%s); run with --headless\n", SDL_GetError());
        return 1;
    }
    // Without a window system SDL falls back to drivers that draw nowhere; only take them on request.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string drv = driver ? driver : "";
    if ((drv == "offscreen" || drv == "dummy" || drv == "evdev") && !std::getenv("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        std::fprintf(stderr, "ashgrove: no display available (only SDL's %s video driver); run with --headless\n",
                     drv.c_str());
        return 1;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        Debug::LogWarning(std::string("No audio device (") + SDL_GetError() + "); the game plays silent");
    else
        Audio::OpenDevice();  // falls back to the silent backend by itself

    SDL_Rect usable{0, 0, 1280, 1024};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    int w = 0, h = 0;
    FitWindow(usable.w, usable.h, w, h);
    SDL_Window* window = SDL_CreateWindow(Application::productName().c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::fprintf(stderr, "ashgrove: no display available (cannot open a window: %s); run with --headless\n",
                     SDL_GetError());
        return 1;
    }
    std::string error;
    auto painter = SdlPainter::CreateForWindow(window, true, &error);
    if (!painter) {
        std::fprintf(stderr, "ashgrove: %s\n", error.c_str());
        SDL_DestroyWindow(window);
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(painter->renderer(), &info);
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

    // Window points to drawable pixels (they differ on high-density displays).
    double toPixelsX = 1, toPixelsY = 1;
    auto refreshSize = [&] {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        int pw = painter->width(), ph = painter->height();
        if (pw > 0 && ph > 0) Screen::SetSize(pw, ph);
        toPixelsX = ww > 0 ? static_cast<double>(pw) / ww : 1;
        toPixelsY = wh > 0 ? static_cast<double>(ph) / wh : 1;
    };
    refreshSize();
    SetCurrentPainter(painter.get());
    Debug::Log("Desktop window " + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()) + " (" +
               (info.name ? info.name : "?") + (vsync ? ", vsync" : "") + ")");
    Application::quitting() += [] { Debug::Log("Application quitting"); };

    int rc = 0;
    if (SceneManager::sceneCountInBuildSettings() == 0) {
        Debug::LogError("No scene in the build list");
        rc = 1;
    } else {
        SceneManager::LoadSceneNow(0);
    }

    const long long autoClose = AutoCloseFrames();
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    long long frames = 0;
    bool minimised = false;
    auto pointer = [&](int x, int y) {
        return Vector2{static_cast<float>(x * toPixelsX), static_cast<float>(y * toPixelsY)};
    };

    while (rc == 0 && !Application::isQuitRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    Application::Quit(0);
                    break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_CLOSE: Application::Quit(0); break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED: refreshSize(); break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED: World::BroadcastFocus(true); break;
                        case SDL_WINDOWEVENT_FOCUS_LOST: World::BroadcastFocus(false); break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                            if (!minimised) Application::NotifyPause(true);
                            minimised = true;
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                            if (minimised) Application::NotifyPause(false);
                            minimised = false;
                            break;
                        default: break;
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) Input::InjectPointerDown(pointer(e.button.x, e.button.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT) Input::InjectPointerUp(pointer(e.button.x, e.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    Input::InjectPointerMove(pointer(e.motion.x, e.motion.y));
                    break;
                case SDL_KEYDOWN:
                    if (!e.key.repeat) Input::InjectKey(KeyName(e.key.keysym.sym), true);
                    break;
                case SDL_KEYUP:
                    Input::InjectKey(KeyName(e.key.keysym.sym), false);
                    break;
                default: break;
            }
        }
        if (Application::isQuitRequested()) break;

        const Uint64 start = SDL_GetPerformanceCounter();
        double realDt = frames == 0 ? 1.0 / 60.0 : static_cast<double>(start - last) / freq;
        last = start;
        // Game time never jumps more than a tenth of a second (a dragged window, a breakpoint).
        FrameLoop::Step(std::min(realDt, 0.1), realDt);
        painter->Present();
        ++frames;
        if (autoClose > 0 && frames == autoClose) {
            SDL_Event close{};
            close.type = SDL_WINDOWEVENT;
            close.window.event = SDL_WINDOWEVENT_CLOSE;
            close.window.windowID = SDL_GetWindowID(window);
            SDL_PushEvent(&close);
        }

        int target = Application::targetFrameRate();
        if (target <= 0 && !vsync) target = 60;
        if (target > 0) {
            double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
            double wait = 1.0 / target - elapsed;
            if (wait > 0.0005) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
    }

    Debug::Log("Desktop window closed after " + std::to_string(frames) + " frames");
    SetCurrentPainter(nullptr);
    painter.reset();
    Audio::Shutdown();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return rc;
}

}  // namespace engine

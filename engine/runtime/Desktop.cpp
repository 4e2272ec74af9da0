#include "engine/runtime/Desktop.h"
#include "engine/audio/AudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Parse.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Format.h"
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

// Frames start on a fixed schedule of 1 / rate seconds: a wake-up a little late does not push the
// next one back, so the rate holds on average. A frame that ran over by more than a period starts
// the schedule afresh instead of rushing to catch up. With vsync the wait ends a little early and
// the present waits for the display, so the two never make a frame miss its refresh.
class FramePacer {
public:
    void Wait(int rate, bool vsync) {
        using Clock = std::chrono::steady_clock;
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
        const auto now = Clock::now();
        next_ += period;
        if (next_ <= now - period || next_ > now + period) next_ = now;
        const auto until = vsync ? next_ - std::chrono::milliseconds(2) : next_;
        if (until > now) std::this_thread::sleep_until(until);
    }

private:
    std::chrono::steady_clock::time_point next_{};
};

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

Desktop::View Desktop::Letterbox(int w, int h) {
    if (w <= 0 || h <= 0) return {0, 0, 0, 0};
    const double aspect = static_cast<double>(Screen::kVirtualWidth) / Screen::kVirtualHeight;
    int vw = w, vh = static_cast<int>(std::lround(w / aspect));
    if (vh > h) {
        vh = h;
        vw = std::min(w, static_cast<int>(std::lround(h * aspect)));
    }
    vw = std::max(vw, 1);
    vh = std::max(vh, 1);
    return {(w - vw) / 2, (h - vh) / 2, vw, vh};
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
    const bool vsync = painter->vsync();

    // Whatever the window's shape, the game sees a screen of the virtual aspect: the largest
    // one that fits, centred in the window's drawable pixels, with black bars around it
    // (the painter paints them).
    // Window points to drawable pixels (they differ on high-density displays).
    double toPixelsX = 1, toPixelsY = 1;
    View view{0, 0, 0, 0};
    auto refreshSize = [&] {
        int ww = 0, wh = 0, drawW = 0, drawH = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        painter->OutputSize(drawW, drawH);
        view = Letterbox(drawW, drawH);
        painter->SetViewport(view.x, view.y, view.w, view.h);
        if (view.w > 0 && view.h > 0) Screen::SetSize(view.w, view.h);
        toPixelsX = ww > 0 ? static_cast<double>(drawW) / ww : 1;
        toPixelsY = wh > 0 ? static_cast<double>(drawH) / wh : 1;
    };
    refreshSize();
    SetCurrentPainter(painter.get());
    Debug::Log("Desktop window " + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()) + " (" +
               painter->backendName() + (vsync ? ", vsync" : "") + ")");
    Application::quitting() += [] { Debug::Log("Application quitting"); };

    int rc = 0;
    if (std::string why; !Host::LoadFirstScene(why)) {
        std::fprintf(stderr, "ashgrove: %s\n", why.c_str());
        rc = 1;
    }

    FramePacer pace;
    const long long autoClose = AutoCloseFrames();
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    long long frames = 0;
    // Window points to screen pixels, through the same transform as the drawing.
    auto pointer = [&](int x, int y) {
        return Vector2{static_cast<float>(x * toPixelsX - view.x), static_cast<float>(y * toPixelsY - view.y)};
    };
    auto onScreen = [&](const Vector2& p) { return p.x >= 0 && p.y >= 0 && p.x < view.w && p.y < view.h; };

    // Minimised or hidden, the game stands still: no frame is stepped and no game time passes.
    // The window's state now, not the event's: creating the renderer may hide and show the
    // window once before the first frame, which is no pause.
    bool paused = false, resumed = false;
    auto updatePause = [&] {
        const bool now = (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
        if (now == paused) return;
        paused = now;
        Debug::Log(Format(paused ? "Window minimised at frame {0} (game time {1:F3} s): the game waits"
                                 : "Window restored at frame {0} (game time {1:F3} s): the game goes on",
                          Time::frameCount(), Time::timeAsDouble()));
        Application::NotifyPause(paused);
        if (!paused) resumed = true;  // the time spent away is not a frame
    };

    while (rc == 0 && !Application::isQuitRequested()) {
        SDL_Event e;
        // While paused, sleep until the window system has something to say.
        bool have = paused ? SDL_WaitEventTimeout(&e, 100) != 0 : SDL_PollEvent(&e) != 0;
        for (; have; have = SDL_PollEvent(&e) != 0) {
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
                        case SDL_WINDOWEVENT_HIDDEN:
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_MAXIMIZED:
                        case SDL_WINDOWEVENT_SHOWN: updatePause(); break;
                        default: break;
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    // A press on the bars is off the screen: it starts nothing.
                    if (e.button.button == SDL_BUTTON_LEFT && onScreen(pointer(e.button.x, e.button.y)))
                        Input::InjectPointerDown(pointer(e.button.x, e.button.y));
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
        if (paused) continue;

        const Uint64 start = SDL_GetPerformanceCounter();
        double realDt = frames == 0 || resumed ? 1.0 / 60.0 : static_cast<double>(start - last) / freq;
        last = start;
        resumed = false;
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
        if (target > 0) pace.Wait(target, vsync);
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

#pragma once
// The desktop host: a resizable window showing the virtual 900 x 1600 screen scaled to fit and
// letterboxed, SDL events turned into input, one engine frame per displayed frame; nothing
// runs while the window is minimised or hidden.
// Installed as Host::DesktopRunner() at start-up.
//
// ASHGROVE_DESKTOP_AUTOCLOSE_FRAMES=N closes the window through a real window-close event after
// N frames (tests and smoke runs).
#include "engine/runtime/HostOptions.h"

namespace engine {

class Desktop {
public:
    static int Run(const HostOptions& opts);
    // The window size for a display's usable height: 90 % of it, at the virtual aspect ratio.
    static void FitWindow(int usableWidth, int usableHeight, int& w, int& h);
    // Where the screen sits in a w x h drawable: the largest rect of the virtual aspect, centred.
    struct View {
        int x, y, w, h;
    };
    static View Letterbox(int w, int h);
    // SDL key names as the engine names keys: "escape", "space", "a", "left shift".
    static std::string KeyName(int sdlKeycode);
};

}  // namespace engine

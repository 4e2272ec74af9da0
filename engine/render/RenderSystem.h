#pragma once
// The render module's frame work: particles advance in the animation phase; in the render phase
// the current painter (the desktop window) is cleared and every draw pass runs. The world pass
// (draw pass 0) draws, for every enabled camera by depth, the visible renderers on its layers;
// a camera's world texts (TextMesh labels) come after all its other renderers, so that no body
// or effect covers them. Screen overlays (the UI, pass 100) follow the whole world pass.
#include "engine/render/Painter.h"

namespace engine {

class Camera;

class RenderSystem {
public:
    // Adds the frame systems (again after FrameLoop::ResetSystems); done at start-up already.
    static void Install();
    // The world pass: all cameras into `p`.
    static void DrawWorld(Painter& p);
    // One camera's renderers into `p` (clears its viewport as its clear flags say).
    static void DrawCamera(const Camera& cam, Painter& p);
    // Wall time of the last render phase's draw passes (building the frame's geometry), seconds.
    static double lastBuildSeconds();
    // World texts keep a readable size on screen whatever their scale and the camera's zoom:
    // the line height `pixels` they would take is held in [kMinTextPixels, kMaxTextPixels]
    // (0 for a text scaled away to nothing, which is not drawn).
    static constexpr int kMinTextPixels = 16, kMaxTextPixels = 44;
    static int TextPixelHeight(float pixels);
};

}  // namespace engine

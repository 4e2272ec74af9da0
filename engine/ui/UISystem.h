#pragma once
// The UI's frame work: root canvases follow the screen, layout is resolved when something
// changed, pointer events are routed (input phase), and canvases are drawn (draw pass 100).
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Painter.h"

namespace engine {

class Canvas;
class Graphic;
class GameObject;
class SafeArea;

// What a graphic needs to draw itself: the painter and the mapping from screen space
// (origin bottom-left) to the painter's pixels (origin top-left).
struct UIDrawContext {
    Painter& painter;
    float alpha = 1.0f;  // canvas groups above
    float sx = 1.0f, sy = 1.0f;
    float screenHeight = 0.0f;
    Vector2 ToPainter(const Vector3& screen) const { return {screen.x * sx, (screenHeight - screen.y) * sy}; }
    Rect ToPainter(const Rect& screen) const {
        return {screen.x * sx, (screenHeight - screen.yMax()) * sy, screen.width * sx, screen.height * sy};
    }
};

class UISystem {
public:
    // Layout is redone before the next raycast or draw.
    static void MarkLayoutDirty();
    static bool layoutDirty();
    // Root canvases to the screen, safe areas, then layout when dirty.
    static void Update();
    static void ResolveLayout();

    // Draws every active canvas in sorting order.
    static void Draw(Painter& p);
    // The topmost raycast target under a screen point (origin bottom-left), or null.
    static Graphic* Raycast(const Vector2& screenPoint);

    // Adds pointer routing to the input phase (after Input::Sample) and the UI draw pass.
    // Runs at start-up on its own; call again after FrameLoop::ResetSystems.
    static void Install();
    static constexpr int kRouteOrder = -900;
    static constexpr int kDrawOrder = 100;

    // Canvases that draw on their own (roots and override-sorting ones), bottom first.
    static const std::vector<Canvas*>& SortedCanvases();

    // Registration by the components themselves.
    static void RegisterCanvas(Canvas* c);
    static void UnregisterCanvas(Canvas* c);
    static void RegisterSafeArea(SafeArea* s);
    static void UnregisterSafeArea(SafeArea* s);
};

}  // namespace engine

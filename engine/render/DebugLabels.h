#pragma once
// Immediate-mode debug text: labels asked for during a frame are drawn over everything else
// (draw pass 200) by that frame's render phase, which also starts a new list. Screen captures
// taken between frames show the labels of the last frame.
#include <string>

#include "engine/render/Painter.h"

namespace engine {

class DebugLabels {
public:
    // `r` in screen pixels, origin at the top left; the text starts at its top-left corner and
    // is clipped to it (to no less than one line of its font in height).
    static void Label(const Rect& r, const std::string& text, const TextStyle& style = {},
                      const Color& color = Color::white());
    // Render phase: the labels of this frame become the ones drawn.
    static void EndFrame();
    static void Draw(Painter& p);
    static int pendingCount();
    static int shownCount();
    static void Reset();
};

}  // namespace engine

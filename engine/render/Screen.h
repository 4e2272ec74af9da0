#pragma once
// The render target's size in pixels and the safe area. Hosts set them; the default is the
// game's virtual portrait screen.
#include "engine/math/Math.h"

namespace engine {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return 320.0f; }
    // In pixels, origin bottom-left as the engine reports it.
    static Rect safeArea() { return safeArea_; }
    static void SetSize(int w, int h) {
        width_ = w;
        height_ = h;
        safeArea_ = Rect{0, 0, static_cast<float>(w), static_cast<float>(h)};
    }
    static void SetSafeArea(const Rect& r) { safeArea_ = r; }
    // The game's virtual screen.
    static constexpr int kVirtualWidth = 900;
    static constexpr int kVirtualHeight = 1600;

private:
    static inline int width_ = kVirtualWidth;
    static inline int height_ = kVirtualHeight;
    static inline Rect safeArea_{0, 0, static_cast<float>(kVirtualWidth), static_cast<float>(kVirtualHeight)};
};

}  // namespace engine

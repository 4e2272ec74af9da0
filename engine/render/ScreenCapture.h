#pragma once
// Screen captures: every draw pass rendered at Screen::width() x Screen::height() into a
// software painter (works without a display), as pixels or as a PNG written atomically.
// Installed as the automation screenshot hook.
#include <string>

#include "engine/render/Painter.h"

namespace engine {

class ScreenCapture {
public:
    static bool CaptureToPixels(PixelBuffer& out, std::string* error = nullptr);
    static bool CaptureToPng(const std::string& path, std::string* error = nullptr);
};

}  // namespace engine

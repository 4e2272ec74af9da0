#pragma once
// Hooks the headless script runner uses for modules that are linked in separately.
#include <functional>
#include <string>

namespace engine {

class Automation {
public:
    // Renders the current frame (world and UI) at the virtual screen size into a PNG file.
    // Installed by the renderer. Returns false with a reason.
    using ScreenshotFn = std::function<bool(const std::string& pngPath, std::string& error)>;
    static ScreenshotFn& Screenshot() {
        static ScreenshotFn fn;
        return fn;
    }
};

}  // namespace engine

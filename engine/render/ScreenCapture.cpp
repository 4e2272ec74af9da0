/*
 * Renders the registered draw passes off screen and hands the result back as pixels or as a PNG
 * file. Both captures begin with the same helper, which makes a new painter for the call, and a
 * static initialiser plugs the PNG variant into the automation hook.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Files.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlPainter.h"
#include "engine/runtime/Automation.h"

namespace engine {

namespace {

// Draws every pass into a fresh software painter of the screen's size.
std::unique_ptr<SdlPainter> RenderNow(std::string* error) {
    auto painter = SdlPainter::CreateSoftware(Screen::width(), Screen::height(), error);
    if (!painter) return nullptr;
    painter->Clear(Color::black());
    // Passes that look up the current painter (text measuring) see the capture target.
    Painter* previous = CurrentPainter();
    SetCurrentPainter(painter.get());
    RunDrawPasses(*painter);
    // Restored before returning: the caller destroys this painter when it is done, and the
    // current-painter pointer would dangle.
    SetCurrentPainter(previous);
    // Passes only queue shapes; CaptureToPng reads the surface directly, so the queue has to be
    // drawn here.
    painter->Flush();
    return painter;
}

const bool g_hook = [] {
    Automation::Screenshot() = [](const std::string& path, std::string& error) {
        return ScreenCapture::CaptureToPng(path, &error);
    };
    return true;
}();

}  // namespace

bool ScreenCapture::CaptureToPixels(PixelBuffer& out, std::string* error) {
    auto painter = RenderNow(error);
    if (!painter) return false;
    if (!painter->ReadPixels(out)) {
        if (error) *error = "cannot read the captured pixels";
        return false;
    }
    return true;
}

bool ScreenCapture::CaptureToPng(const std::string& path, std::string* error) {
    auto painter = RenderNow(error);
    if (!painter) return false;
    std::string bytes;
    if (!EncodePng(painter->surface(), bytes, error)) return false;
    if (!WriteFileAtomic(path, bytes)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine

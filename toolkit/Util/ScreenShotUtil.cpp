/*
 * Draws a camera off screen and stores the result as a PNG. The arguments and the target path are
 * checked before anything is drawn; then the pixels are rendered, encoded and written, and each
 * failure is logged and returns false. Rendering temporarily changes the global screen size and
 * the current painter, so RenderSquare has to put both back before it returns.
 */
#include "toolkit/Util/ScreenShotUtil.h"

#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlPainter.h"
#include "toolkit/Util/TextureScaleUtil.h"

namespace Korvane::Util {

namespace {

constexpr const char* kTag = "[ScreenShotUtil.SaveScene] ";

// The camera drawn alone into a size x size software target, as if the screen were that square.
bool RenderSquare(const engine::Camera& camera, int size, engine::PixelBuffer& out, std::string& error) {
    auto painter = engine::SdlPainter::CreateSoftware(size, size, &error);
    // Leaving here needs no clean-up, because no global state has been changed yet.
    if (!painter) return false;
    const int w = engine::Screen::width(), h = engine::Screen::height();
    const engine::Rect safe = engine::Screen::safeArea();
    // Code that reads the screen size during the draw now sees a square, matching the target.
    engine::Screen::SetSize(size, size);
    engine::Painter* previous = engine::CurrentPainter();
    engine::SetCurrentPainter(painter.get());
    painter->Clear(engine::Color::black());
    engine::RenderSystem::DrawCamera(camera, *painter);
    // The globals are restored before the pixels are read, so a failed read also leaves them as
    // they were. The safe area goes back after the size it belongs to.
    engine::SetCurrentPainter(previous);
    engine::Screen::SetSize(w, h);
    engine::Screen::SetSafeArea(safe);
    painter->Flush();
    if (!painter->ReadPixels(out)) {
        error = "cannot read the rendered pixels";
        return false;
    }
    return true;
}

}  // namespace

bool ScreenShotUtil::SaveScene(const std::string& folderIn, std::string fileName, engine::Camera* camera,
                               int outputSize) {
    if (folderIn.empty()) {
        engine::Debug::LogError(std::string(kTag) + "폴더 경로가 정상적이지 않습니다.");
        return false;
    }
    std::string folder = folderIn;
    // One trailing slash is dropped because a slash is added before the file name below. A lone
    // "/" is kept, so the folder does not become empty.
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (fileName.empty()) {
        engine::Debug::LogError(std::string(kTag) + "파일 이름이 지정되지 않았습니다.");
        return false;
    }
    if (fileName.find(".png") == std::string::npos) fileName += ".png";
    if (!camera) {
        engine::Debug::LogError(std::string(kTag) + "카메라가 지정되지 않았습니다.");
        return false;
    }
    if (outputSize < 1) {
        engine::Debug::LogError(std::string(kTag) + "출력 크기가 정상적이지 않습니다. " + std::to_string(outputSize));
        return false;
    }

    // Only inside the data folder: a relative folder lives there, and neither the folder nor
    // the file name may climb out of it (.., absolute paths, symlinks).
    const std::string& data = engine::Paths::PersistentDataPath();
    const std::string dir = engine::JoinPath(data, folder);
    const std::string path = dir + "/" + fileName;
    if (!engine::IsInsideFolder(data, path)) {
        engine::Debug::LogError(std::string(kTag) + "데이터 폴더 밖에는 저장할 수 없습니다. " + path);
        return false;
    }
    std::error_code ec;
    // Uses the parent of the full path, not dir, because the file name may hold folders: "shots"
    // with "day/one" needs shots/day. The error_code form does not throw on a file system error,
    // so control goes on to the second check and the write.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Checked again now that the folders exist (a symlink among them is resolved only now).
    if (!engine::IsInsideFolder(data, path)) {
        engine::Debug::LogError(std::string(kTag) + "데이터 폴더 밖에는 저장할 수 없습니다. " + path);
        return false;
    }

    engine::PixelBuffer pixels;
    std::string error;
    if (!RenderSquare(*camera, outputSize, pixels, error)) {
        engine::Debug::LogError(std::string(kTag) + error);
        return false;
    }
    if (outputSize < 1024) TextureScaleUtil::ChangeScale(&pixels, outputSize, outputSize, true);

    std::string bytes;
    // The write is attempted only when encoding succeeded. An empty error text below therefore
    // points to the write, and the message names the path instead.
    if (!engine::EncodePng(pixels, bytes, &error) || !engine::WriteFileAtomic(path, bytes)) {
        engine::Debug::LogError(std::string(kTag) + (error.empty() ? "cannot write " + path : error));
        return false;
    }
    engine::Debug::Log("<color=#00ff55>화면 저장을 완료했습니다.</color>\n" + path);
    return true;
}

}  // namespace Korvane::Util

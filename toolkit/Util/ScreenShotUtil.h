#pragma once
// Renders one camera into a square PNG file inside the data folder.
#include <string>

#include "engine/render/Camera.h"

namespace Korvane::Util {

class ScreenShotUtil {
public:
    enum class EOutputPostProcessing { None = 0, ChangeScale = 1 };

    // Writes folder + "/" + fileName (".png" added when missing) with `camera` drawn at
    // outputSize x outputSize. A relative folder is taken inside the data folder; a path that
    // would end up outside it is refused (error logged). True when the file was written.
    static bool SaveScene(const std::string& folder, std::string fileName, engine::Camera* camera, int outputSize);
};

}  // namespace Korvane::Util

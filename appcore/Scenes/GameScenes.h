#pragma once
// The game's build list: the loading scene first, then one play scene per match mode, at the
// build index of the mode's value ("Main" 1, "Christmas" 2, "Snack" 3).
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "appcore/EGameMode.h"

namespace Ashgrove {

class GameScenes {
public:
    static constexpr const char* LOADING_SCENE = "Loading";
    static constexpr int LOADING_BUILD_INDEX = 0;
    // Scene files live under this resource folder: "scenes/Main".
    static constexpr const char* SCENE_FOLDER = "scenes";

    // -1 for Unknown and values without a play scene.
    static int BuildIndexOf(EGameMode mode);

    // The loading scene from `loading`, or from its scene file when no builder is given; the
    // play scenes from their scene files.
    static std::vector<engine::SceneEntry> BuildList(engine::SceneBuilder loading = {});
};

}  // namespace Ashgrove

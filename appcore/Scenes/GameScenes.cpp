/*
 * Builds the scene list and maps a match mode to its place in it. Both functions walk the same
 * mode table, so a mode absent from it has neither a scene nor an index.
 */
#include "appcore/Scenes/GameScenes.h"

#include "appcore/SceneChangeHelper.h"
#include "engine/resources/Template.h"

namespace Ashgrove {

namespace {
// Keep these in the order of the enum values 1, 2, 3: BuildIndexOf returns the value itself, while
// BuildList gives out positions after the loading scene at 0.
constexpr EGameMode kPlayModes[] = {EGameMode::Main, EGameMode::Christmas, EGameMode::Snack};

std::string FileOf(const std::string& sceneName) { return std::string(GameScenes::SCENE_FOLDER) + "/" + sceneName; }
}  // namespace

int GameScenes::BuildIndexOf(EGameMode mode) {
    for (EGameMode m : kPlayModes)
        if (m == mode) return static_cast<int>(mode);
    return -1;
}

std::vector<engine::SceneEntry> GameScenes::BuildList(engine::SceneBuilder loading) {
    std::vector<engine::SceneEntry> list;
    if (loading)
        list.push_back({LOADING_SCENE, std::move(loading)});
    else
        list.push_back(engine::RegisterSceneFile(LOADING_SCENE, FileOf(LOADING_SCENE)));
    for (EGameMode mode : kPlayModes) {
        const std::string name = SceneChangeHelper::SceneNameOf(mode);
        list.push_back(engine::RegisterSceneFile(name, FileOf(name)));
    }
    return list;
}

}  // namespace Ashgrove

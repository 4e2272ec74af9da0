#pragma once
// A scene loader that also drops everything kept across loads, except the app object:
//
//   SceneUtil::LoadSceneCompletely("Main");
//
// Nothing in the game calls it.
#include <functional>
#include <string>

namespace Korvane::Util {

class SceneUtil {
public:
    // CancelDontDestroyObject, then the app object's RegistDontDestroy, then a single-mode load.
    // False when the engine refuses the load (not in the build list).
    static bool LoadSceneCompletely(int buildIndex);
    static bool LoadSceneCompletely(const std::string& sceneName);

    // Deactivates every active object and moves each root among them into the active scene, so
    // that the next load destroys it.
    static void CancelDontDestroyObject();

    // Set by the app object: re-activates its object and keeps it across scene loads.
    static inline std::function<void()> RegistDontDestroy;
};

}  // namespace Korvane::Util

#pragma once
// Scenes: a build list of named scenes, one loaded at a time, plus the persistent set.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class GameObject;
class Transform;

class Scene {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    const std::vector<Transform*>& roots() const { return roots_; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class SceneManager;
    friend class Transform;
    friend class GameObject;
    friend class World;
    void AddRoot(Transform* t);
    void RemoveRoot(Transform* t);

    std::string name_;
    int buildIndex_ = -1;
    bool loaded_ = false;
    std::vector<Transform*> roots_;
};

// What fills a scene when it loads: code for built-in scenes, or a scene file reader.
using SceneBuilder = std::function<void(Scene&)>;

struct SceneEntry {
    std::string name;
    SceneBuilder build;
};

class SceneManager {
public:
    static void SetBuildList(std::vector<SceneEntry> entries);
    static int sceneCountInBuildSettings();
    static int BuildIndexOf(const std::string& name);

    // Single-mode load: requested now, done at the end of the frame; the new scene starts next frame.
    // Returns false (and logs) when the scene is not in the build list.
    static bool LoadScene(int buildIndex);
    static bool LoadScene(const std::string& name);
    // Loads at once (host start-up and tests).
    static bool LoadSceneNow(int buildIndex);

    static Scene* GetActiveScene();
    static Scene* PersistentScene();
    static bool IsLoadPending();

    // Fired after a scene has loaded and its objects were created and enabled.
    static Event<Scene*>& sceneLoaded();
    // Fired before the old scene's objects are destroyed.
    static Event<Scene*>& sceneUnloaded();

    // Frame loop: performs a requested load.
    static void ProcessPendingLoad();
    static void UnloadAll();  // engine shutdown and tests

private:
    static void DoLoad(int buildIndex);
};

}  // namespace engine

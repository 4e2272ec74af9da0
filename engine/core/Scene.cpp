/*
 * Holds the build list, the active scene, the persistent scene and one pending load index in a
 * single static State, and swaps scenes through them. Both LoadScene overloads only record an
 * index; ProcessPendingLoad later hands it to DoLoad, which tears down the active scene, creates
 * the next one and runs its builder. Scenes own no transforms: they keep raw pointers to the
 * roots, and teardown destroys the objects through World before the Scene itself goes.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
struct State {
    std::vector<SceneEntry> build;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    // -1 means no request; a second request before the load overwrites the first, so the last one
    // wins.
    int pending = -1;
    Event<Scene*> loaded;
    Event<Scene*> unloaded;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (Transform* t : roots_) out.push_back(t->gameObject());
    return out;
}

void Scene::AddRoot(Transform* t) {
    t->scene_ = this;
    roots_.push_back(t);
}

void Scene::RemoveRoot(Transform* t) {
    auto it = std::find(roots_.begin(), roots_.end(), t);
    if (it != roots_.end()) roots_.erase(it);
    // Cleared only if it still names this scene, so a transform already added elsewhere keeps its
    // new scene.
    if (t->scene_ == this) t->scene_ = nullptr;
}

void SceneManager::SetBuildList(std::vector<SceneEntry> entries) { S().build = std::move(entries); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().build.size()); }

int SceneManager::BuildIndexOf(const std::string& name) {
    for (size_t i = 0; i < S().build.size(); ++i)
        if (S().build[i].name == name) return static_cast<int>(i);
    return -1;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it is not in the build list.");
        return false;
    }
    S().pending = buildIndex;
    return true;
}

bool SceneManager::LoadScene(const std::string& name) {
    int i = BuildIndexOf(name);
    if (i < 0) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not in the build list.");
        return false;
    }
    return LoadScene(i);
}

bool SceneManager::LoadSceneNow(int buildIndex) {
    if (!LoadScene(buildIndex)) return false;
    ProcessPendingLoad();
    return true;
}

Scene* SceneManager::GetActiveScene() { return S().active.get(); }

Scene* SceneManager::PersistentScene() {
    auto& p = S().persistent;
    if (!p) {
        p = std::make_unique<Scene>();
        p->name_ = "DontDestroyOnLoad";
        p->buildIndex_ = -1;
        p->loaded_ = true;
    }
    return p.get();
}

bool SceneManager::IsLoadPending() { return S().pending >= 0; }
Event<Scene*>& SceneManager::sceneLoaded() { return S().loaded; }
Event<Scene*>& SceneManager::sceneUnloaded() { return S().unloaded; }

void SceneManager::ProcessPendingLoad() {
    int idx = S().pending;
    if (idx < 0) return;
    // Cleared before the load, so that a LoadScene call made by a builder or event handler is kept
    // as a new request rather than wiped.
    S().pending = -1;
    DoLoad(idx);
}

// The Scene outlives its objects because its root transforms still point at it; resetting the
// caller's pointer last leaves it null.
static void DestroyScene(std::unique_ptr<Scene>& scene) {
    if (!scene) return;
    // Roots may spawn or move objects from their destroy callbacks; loop until empty.
    while (!scene->roots().empty()) World::DestroyNow(scene->roots().back()->gameObject());
    scene.reset();
}

void SceneManager::DoLoad(int buildIndex) {
    auto& st = S();
    if (st.active) {
        st.unloaded.Invoke(st.active.get());
        st.active->loaded_ = false;
        DestroyScene(st.active);
    }
    // Made active before the builder runs, so GetActiveScene, also the fallback for an unparented
    // transform, already gives the new scene during the build.
    st.active = std::make_unique<Scene>();
    st.active->name_ = st.build[static_cast<size_t>(buildIndex)].name;
    st.active->buildIndex_ = buildIndex;
    if (st.build[static_cast<size_t>(buildIndex)].build) st.build[static_cast<size_t>(buildIndex)].build(*st.active);
    st.active->loaded_ = true;
    st.loaded.Invoke(st.active.get());
}

void SceneManager::UnloadAll() {
    auto& st = S();
    st.pending = -1;
    DestroyScene(st.active);
    DestroyScene(st.persistent);
}

}  // namespace engine

/*
 * Both loaders share one preparation whose order matters: the sweep switches off the app object
 * too, so the callback that revives it has to run after the sweep and before the load.
 */
#include "appcore/Scenes/SceneUtil.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Korvane::Util {

namespace {

void CollectActive(engine::GameObject* go, std::vector<engine::GameObject*>& out) {
    // An inactive object ends the walk here, since nothing below it can be active in the
    // hierarchy.
    if (!go->activeInHierarchy()) return;
    out.push_back(go);
    for (engine::Transform* child : go->transform()->children()) CollectActive(child->gameObject(), out);
}

void Prepare() {
    SceneUtil::CancelDontDestroyObject();
    if (SceneUtil::RegistDontDestroy) SceneUtil::RegistDontDestroy();
}

}  // namespace

void SceneUtil::CancelDontDestroyObject() {
    // Collect first and deactivate afterwards: switching off a parent makes its children inactive
    // in the hierarchy, so a single pass doing both would miss them.
    std::vector<engine::GameObject*> active;
    engine::World::ForEachRoot([&active](engine::GameObject* root) { CollectActive(root, active); });
    std::vector<engine::GameObject*> roots;
    for (engine::GameObject* go : active) {
        if (!go->transform()->parent()) roots.push_back(go);
        go->SetActive(false);
    }
    engine::Scene* target = engine::SceneManager::GetActiveScene();
    // Without an active scene the objects are still deactivated but stay where they are.
    if (!target) return;
    // A root leaves its scene for the one of its parent; unparenting keeps it there. The anchor
    // is made inactive, so it never wakes.
    engine::GameObject* anchor = nullptr;
    for (engine::GameObject* go : roots) {
        if (go->scene() == target) continue;
        if (!anchor) {
            anchor = engine::GameObject::Create("[SceneUtil.Anchor]");
            anchor->SetActive(false);
        }
        go->transform()->SetParent(anchor->transform(), true);
        go->transform()->SetParent(nullptr, true);
    }
    // Each moved root has been unparented again by now, so destroying the anchor takes none of
    // them with it.
    if (anchor) engine::Object::DestroyImmediate(anchor);
}

bool SceneUtil::LoadSceneCompletely(int buildIndex) {
    Prepare();
    return engine::SceneManager::LoadScene(buildIndex);
}

bool SceneUtil::LoadSceneCompletely(const std::string& sceneName) {
    Prepare();
    return engine::SceneManager::LoadScene(sceneName);
}

}  // namespace Korvane::Util

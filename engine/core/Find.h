/*
 * Walks the hierarchy below the roots that World::ForEachRoot hands out and asks each for
 * components of type T.
 */
#pragma once
// Finds components across the loaded scene and the persistent set.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    World::ForEachRoot([&](GameObject* root) { root->GetComponentsInChildren<T>(out, includeInactive); });
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    World::ForEachRoot([&](GameObject* root) {
        // The lambda has no way to stop the walk, so roots after the first hit are skipped here.
        if (!found) found = root->GetComponentInChildren<T>(includeInactive);
    });
    return found;
}

}  // namespace engine

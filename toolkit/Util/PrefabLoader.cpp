/*
 * Finds templates by type and id, loading each on first request and answering later requests from
 * a per-type cache. A type's path format must be registered before its first load, since the path
 * is built from it. Formats and cached templates live in separate maps, so clearing one leaves the
 * other alone.
 */
#include "toolkit/Util/PrefabLoader.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "toolkit/Util/ObjectUtil.h"

namespace Korvane::Util {

PrefabLoader& PrefabLoader::Instance() {
    static PrefabLoader instance;
    return instance;
}

void PrefabLoader::AddResourcePathes(const std::vector<std::type_index>& types,
                                     const std::vector<std::string>& pathFormats) {
    if (types.empty() || pathFormats.empty() || types.size() != pathFormats.size()) {
        engine::Debug::LogError("[PrefabLoader.AddResourcePathes] 매개변수가 정상적이지 않습니다.");
        return;
    }
    for (size_t i = 0; i < types.size(); ++i) _resourcePathSet[types[i]] = pathFormats[i];
}

std::shared_ptr<engine::Template> PrefabLoader::GetPrefab(std::type_index type, int id) {
    // Creates an empty inner map for a type seen for the first time, even if the load below then
    // fails.
    auto& byId = _resourceSetSet[type];
    if (auto it = byId.find(id); it != byId.end()) return it->second;

    auto format = _resourcePathSet.find(type);
    if (format == _resourcePathSet.end()) {
        engine::Debug::LogError("[PrefabLoader.GetPrefab] pathFormat 이 지정되지 않은 리소스를 로드하려 합니다. type: " +
                                ShortTypeName(type));
        return nullptr;
    }
    const std::string path = engine::Format(format->second, id);
    std::shared_ptr<engine::Template> prefab = engine::Resources::Load<engine::Template>(path);
    if (!prefab) {
        engine::Debug::LogError("[PrefabLoader.GetPrefab] 프리팹 로드에 실패했습니다. type: " + ShortTypeName(type) +
                                ",  path: " + path);
        return nullptr;
    }
    // Only successful loads are stored, so an id that failed is tried again on the next call.
    byId[id] = prefab;
    return prefab;
}

void PrefabLoader::ClearAllPrefabs(std::type_index type) {
    // Drops only the cache's own references: a template still held elsewhere stays alive, and the
    // next GetPrefab asks Resources again.
    if (auto it = _resourceSetSet.find(type); it != _resourceSetSet.end()) it->second.clear();
}

std::string PrefabLoader::PathFormatOf(std::type_index type) const {
    auto it = _resourcePathSet.find(type);
    return it == _resourcePathSet.end() ? std::string() : it->second;
}

}  // namespace Korvane::Util

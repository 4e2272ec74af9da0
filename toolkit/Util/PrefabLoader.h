#pragma once
// Templates by (component type, whole-number id), through a path format per type:
//
//   PrefabLoader::Instance().AddResourcePathes({typeid(SkinView)}, {"Skins/SkinView_{0}"});
//   auto t = PrefabLoader::Instance().GetPrefab<SkinView>(101);   // "Skins/SkinView_101"
//
// Loaded templates are kept for the process. Nothing in the game uses it yet.
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/resources/Template.h"

namespace Korvane::Util {

class PrefabLoader {
public:
    static PrefabLoader& Instance();

    // Equal, non-empty lists: the i-th type gets the i-th format (replacing an earlier one).
    // Anything else is an error line and changes nothing.
    void AddResourcePathes(const std::vector<std::type_index>& types, const std::vector<std::string>& pathFormats);

    // The template for id, loaded at the type's path format with {0} as the decimal id; null
    // (with an error line) when the type has no format or nothing loads there.
    template <class T>
    std::shared_ptr<engine::Template> GetPrefab(int id) {
        return GetPrefab(std::type_index(typeid(T)), id);
    }
    std::shared_ptr<engine::Template> GetPrefab(std::type_index type, int id);

    template <class T>
    void ClearAllPrefabs() {
        ClearAllPrefabs(std::type_index(typeid(T)));
    }
    void ClearAllPrefabs(std::type_index type);

    // The format registered for type, "" when none.
    std::string PathFormatOf(std::type_index type) const;

private:
    PrefabLoader() = default;

    std::unordered_map<std::type_index, std::unordered_map<int, std::shared_ptr<engine::Template>>> _resourceSetSet;
    std::unordered_map<std::type_index, std::string> _resourcePathSet;
};

}  // namespace Korvane::Util

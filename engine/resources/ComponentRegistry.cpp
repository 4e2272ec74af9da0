/*
 * Keeps registered component types in one list, with lookup by name and by type. Both maps store
 * positions in the list, which stay valid as it grows.
 */
#include "engine/resources/ComponentRegistry.h"

#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
struct Registry {
    std::vector<ComponentTypeInfo> types;
    std::unordered_map<std::string, size_t> byName;
    std::unordered_map<std::type_index, size_t> byType;
};
// Built on first use, so registrations from static initialisers work whatever order the source
// files start in.
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

bool RegisterComponentTypeRaw(ComponentTypeInfo info) {
    auto& r = R();
    size_t idx = r.types.size();
    r.byName[info.fullName] = idx;
    r.byName.try_emplace(info.shortName, idx);  // a full name always wins over a clashing short one
    r.byType[info.type] = idx;
    // Moved last, because the maps above still read its names.
    r.types.push_back(std::move(info));
    return true;
}

const ComponentTypeInfo* FindComponentType(std::string_view name) {
    auto& r = R();
    auto it = r.byName.find(std::string(name));
    // The pointer goes into the vector, so a later registration may invalidate it.
    return it == r.byName.end() ? nullptr : &r.types[it->second];
}

const ComponentTypeInfo* FindComponentType(std::type_index type) {
    auto& r = R();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : &r.types[it->second];
}

std::string TypeNameOf(const Component* c) {
    if (!c) return {};
    if (auto* info = FindComponentType(std::type_index(typeid(*c)))) return info->fullName;
    return typeid(*c).name();
}

}  // namespace engine

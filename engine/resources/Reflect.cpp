/*
 * Keeps one table of names and numbers per enum type, so that field visitors can write a value by
 * name and turn the name back into its number.
 */
#include "engine/resources/Reflect.h"

#include <unordered_map>

namespace engine {

namespace {
// Built on first use, so that tables can be registered during static initialization in other
// files.
std::unordered_map<std::type_index, EnumNames>& Tables() {
    static std::unordered_map<std::type_index, EnumNames> t;
    return t;
}
}  // namespace

const std::string* EnumNames::NameOf(long long v) const {
    // When two names share a value, the entry listed first wins.
    for (auto& [n, val] : entries)
        if (val == v) return &n;
    return nullptr;
}

bool EnumNames::ValueOf(const std::string& name, long long& out) const {
    for (auto& [n, val] : entries)
        if (n == name) {
            out = val;
            return true;
        }
    return false;
}

const EnumNames* FindEnumNames(std::type_index t) {
    auto it = Tables().find(t);
    return it == Tables().end() ? nullptr : &it->second;
}

void RegisterEnumNamesRaw(std::type_index t, EnumNames names) { Tables()[t] = std::move(names); }

}  // namespace engine

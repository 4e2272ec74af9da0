/*
 * Picks enum values by random index into the registered table, so unregistered enumerators can't
 * come up. The variants with ignored values redraw through GetRandomValue until one is allowed.
 * When nothing can be returned, an error is logged and the result is E{}, the zero value, which
 * need not be a declared enumerator.
 */
#pragma once
// Random values of an enumeration, drawn from its registered name table
// (engine::RegisterEnumNames); the table's order is the declaration order.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Random.h"
#include "engine/resources/Reflect.h"

namespace Korvane::Util {

class EnumUtil {
public:
    template <class E>
        requires std::is_enum_v<E>
    static E GetRandomValue() {
        const engine::EnumNames* names = engine::FindEnumNames(std::type_index(typeid(E)));
        if (!names || names->entries.empty()) {
            LogNoValues(typeid(E));
            return E{};
        }
        // i indexes the table directly, so the upper bound has to be exclusive: 3 entries need 0
        // to 2.
        const int i = engine::Random::Range(0, static_cast<int>(names->entries.size()));
        return static_cast<E>(names->entries[static_cast<size_t>(i)].second);
    }

    template <class E>
        requires std::is_enum_v<E>
    static E GetRandomValueWithIgnoreValue(E ignoreValue) {
        return GetRandomValueWithIgnoreValues<E>({ignoreValue});
    }

    template <class E>
        requires std::is_enum_v<E>
    static E GetRandomValueWithIgnoreValues(const std::vector<E>& ignoreValues) {
        const engine::EnumNames* names = engine::FindEnumNames(std::type_index(typeid(E)));
        if (names && !names->entries.empty()) {
            // The cap ends the loop even when ignoreValues covers the whole table; after 20
            // ignored draws the fallback below applies.
            for (int draw = 0; draw < kMaxDraws; ++draw) {
                const E v = GetRandomValue<E>();
                if (std::find(ignoreValues.begin(), ignoreValues.end(), v) == ignoreValues.end()) return v;
            }
        }
        LogNoValues(typeid(E));
        return E{};
    }

private:
    static constexpr int kMaxDraws = 20;
    static void LogNoValues(const std::type_info& type);
};

}  // namespace Korvane::Util

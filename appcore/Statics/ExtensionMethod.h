#pragma once
// Translation lookups through the "Locale" rows (no sheet of this game fills them yet).
#include <string>
#include <string_view>

#include "engine/core/Format.h"

namespace Korvane::Statics {

class ExtensionMethod {
public:
    // The row's text in the app language (App::Language, a system-language code), with every
    // backslash-n turned into a line break; `o` itself when there is no row (logged) or the
    // language has no column; empty for empty `o`.
    static std::string Locale(std::string_view o);

    template <class... A>
    static std::string Locale(std::string_view o, const A&... parameters) {
        return engine::Format(Locale(o), parameters...);
    }
};

}  // namespace Korvane::Statics

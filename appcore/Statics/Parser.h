#pragma once
// This game's sheet parser: sheet name = record type name. Registered as "Korvane.Statics.Parser".
#include <string_view>

#include "appcore/Statics/Helper.h"

namespace Korvane::Statics {

class Parser : public IParser {
public:
    static constexpr std::string_view RegisteredName = "Korvane.Statics.Parser";
    void ParseStatic(std::string_view key, std::string_view jsonString) override;
};

}  // namespace Korvane::Statics

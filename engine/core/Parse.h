#pragma once
// Number and bool parsing with .NET's rules and the invariant culture ("." decimal point,
// "," thousands), whatever the process locale says. On failure the output is set to
// zero / false, as .NET's TryParse does.

#include <cstdint>
#include <string_view>

namespace engine {

// NumberStyles.Integer: surrounding whitespace, an optional leading sign, ASCII digits.
// Overflow fails. "-0" is accepted by the unsigned parser.
bool TryParseInt(std::string_view text, int32_t& out);
bool TryParseInt64(std::string_view text, int64_t& out);
bool TryParseUInt64(std::string_view text, uint64_t& out);

// NumberStyles.Float | AllowThousands: surrounding whitespace, an optional leading sign,
// digits with "," group separators before the decimal point, ".", an exponent
// ("1e5", "2.5E-3"). Also "Infinity", "-Infinity", "NaN" and "∞", "-∞" (any case).
// Results are correctly rounded; values too large become ±infinity and values too small
// become ±0, as .NET Core 3.0+ does.
bool TryParseFloat(std::string_view text, float& out);
bool TryParseDouble(std::string_view text, double& out);

// "True" / "False" in any case, surrounding whitespace and NULs allowed.
bool TryParseBool(std::string_view text, bool& out);

}  // namespace engine

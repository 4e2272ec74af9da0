/*
 * Turns text into numbers without reporting failure: a reader asks the engine parser for a value
 * and hands back the caller's fallback when it refuses. The integer types below 64 bits other than
 * int go through ParseRanged, which parses wide and then checks the range. The list functions pass
 * these readers to the header's ToList, which does the splitting and skipping. DefaultSeed
 * supplies the shuffles with a seed when the caller gives none.
 */
#include "toolkit/Util/CollectionExtensions.h"

#include <limits>

#include "engine/core/Clock.h"
#include "engine/core/Parse.h"

namespace Korvane::Util {

namespace {
// Parse is a template argument, so each instance is bound to one parser at compile time. Wide must
// hold the whole range of Narrow: the signed targets use int64_t and the unsigned ones uint64_t.
template <class Narrow, class Wide, bool (*Parse)(std::string_view, Wide&)>
Narrow ParseRanged(std::string_view o, Narrow fallback) {
    Wide v{};
    if (!Parse(o, v)) return fallback;
    // Checked before the cast, which would otherwise wrap: 300 read as uint8_t would become 44,
    // while here it gives the fallback. Both ends belong to the range, so 255 passes.
    if (v < static_cast<Wide>(std::numeric_limits<Narrow>::min()) ||
        v > static_cast<Wide>(std::numeric_limits<Narrow>::max()))
        return fallback;
    return static_cast<Narrow>(v);
}

// These two have the exact signature that ParseRanged's Parse parameter requires.
bool ParseSigned(std::string_view o, int64_t& v) { return engine::TryParseInt64(o, v); }
bool ParseUnsigned(std::string_view o, uint64_t& v) { return engine::TryParseUInt64(o, v); }
}  // namespace

int CollectionExtensions::IntValue(std::string_view o, int fallback) {
    int32_t v = 0;
    return engine::TryParseInt(o, v) ? v : fallback;
}

float CollectionExtensions::FloatValue(std::string_view o, float fallback) {
    float v = 0;
    return engine::TryParseFloat(o, v) ? v : fallback;
}

double CollectionExtensions::DoubleValue(std::string_view o, double fallback) {
    double v = 0;
    return engine::TryParseDouble(o, v) ? v : fallback;
}

long long CollectionExtensions::LongValue(std::string_view o, long long fallback) {
    int64_t v = 0;
    return engine::TryParseInt64(o, v) ? v : fallback;
}

bool CollectionExtensions::BoolValue(std::string_view o, bool fallback) {
    bool v = false;
    return engine::TryParseBool(o, v) ? v : fallback;
}

int8_t CollectionExtensions::SbyteValue(std::string_view o, int8_t fallback) {
    return ParseRanged<int8_t, int64_t, ParseSigned>(o, fallback);
}
int16_t CollectionExtensions::ShortValue(std::string_view o, int16_t fallback) {
    return ParseRanged<int16_t, int64_t, ParseSigned>(o, fallback);
}
uint8_t CollectionExtensions::ByteValue(std::string_view o, uint8_t fallback) {
    return ParseRanged<uint8_t, uint64_t, ParseUnsigned>(o, fallback);
}
uint16_t CollectionExtensions::UshortValue(std::string_view o, uint16_t fallback) {
    return ParseRanged<uint16_t, uint64_t, ParseUnsigned>(o, fallback);
}
uint32_t CollectionExtensions::UintValue(std::string_view o, uint32_t fallback) {
    return ParseRanged<uint32_t, uint64_t, ParseUnsigned>(o, fallback);
}
uint64_t CollectionExtensions::UlongValue(std::string_view o, uint64_t fallback) {
    uint64_t v = 0;
    return engine::TryParseUInt64(o, v) ? v : fallback;
}

// No fallback is passed on, so a bad piece takes IntValue's default: "1,,x,4" gives 1, 0, 4, the
// empty piece being dropped.
std::vector<int> CollectionExtensions::ToIntList(std::string_view s, char separator) {
    return ToList<int>(s, [](std::string_view p) { return IntValue(p); }, separator);
}
std::vector<std::string> CollectionExtensions::ToStringList(std::string_view s, char separator) {
    // Each piece is copied into its own string, so the result does not depend on the life of s.
    // Blanks stay: "a, b" gives "a" and " b".
    return ToList<std::string>(s, [](std::string_view p) { return std::string(p); }, separator);
}
std::vector<bool> CollectionExtensions::ToBoolList(std::string_view s, char separator) {
    return ToList<bool>(s, [](std::string_view p) { return BoolValue(p); }, separator);
}
std::vector<float> CollectionExtensions::ToFloatList(std::string_view s, char separator) {
    return ToList<float>(s, [](std::string_view p) { return FloatValue(p); }, separator);
}
std::vector<double> CollectionExtensions::ToDoubleList(std::string_view s, char separator) {
    return ToList<double>(s, [](std::string_view p) { return DoubleValue(p); }, separator);
}
std::vector<long long> CollectionExtensions::ToLongList(std::string_view s, char separator) {
    return ToList<long long>(s, [](std::string_view p) { return LongValue(p); }, separator);
}

// "1,200,3" gives 1, 0, 3, since 200 is outside int8_t.
std::vector<int8_t> CollectionExtensions::ToSbyteList(std::string_view s, char separator) {
    return ToList<int8_t>(s, [](std::string_view p) { return SbyteValue(p); }, separator);
}
std::vector<int16_t> CollectionExtensions::ToShortList(std::string_view s, char separator) {
    return ToList<int16_t>(s, [](std::string_view p) { return ShortValue(p); }, separator);
}
std::vector<uint8_t> CollectionExtensions::ToByteList(std::string_view s, char separator) {
    return ToList<uint8_t>(s, [](std::string_view p) { return ByteValue(p); }, separator);
}
std::vector<uint16_t> CollectionExtensions::ToUshortList(std::string_view s, char separator) {
    return ToList<uint16_t>(s, [](std::string_view p) { return UshortValue(p); }, separator);
}
std::vector<uint32_t> CollectionExtensions::ToUintList(std::string_view s, char separator) {
    return ToList<uint32_t>(s, [](std::string_view p) { return UintValue(p); }, separator);
}
std::vector<uint64_t> CollectionExtensions::ToUlongList(std::string_view s, char separator) {
    return ToList<uint64_t>(s, [](std::string_view p) { return UlongValue(p); }, separator);
}

// The ticks are cut to 32 bits through unsigned types, so large values wrap and the seed may be
// negative. Two calls within the same tick give the same seed.
int CollectionExtensions::DefaultSeed() {
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(engine::Clock::UtcNow().Ticks())));
}

}  // namespace Korvane::Util

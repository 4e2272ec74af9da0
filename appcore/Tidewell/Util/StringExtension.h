#pragma once
// Null-safe readers of the remote-configuration values: the current `value` of the
// "RemoteConfig" row with the key, parsed with the invariant culture; missing reads as neutral.
#include <string>
#include <string_view>

namespace Korvane::Tidewell::Util {

class StringExtension {
public:
    // Empty when there is no such row.
    static std::string RemoteConfigToString(std::string_view key);
    // 0 when there is no such row or its value does not parse.
    static int RemoteConfigToInt(std::string_view key);
    static long long RemoteConfigToLong(std::string_view key);
    static float RemoteConfigToFloat(std::string_view key);
    static double RemoteConfigToDouble(std::string_view key);
};

}  // namespace Korvane::Tidewell::Util

#pragma once
// The analytics debug lines: "[Korvane.AnalyticsV2.<class>.<function>] <text>", written only in
// development builds or when the release debug-log switch is on.

#include <optional>
#include <string_view>

namespace Korvane::Core::AnalyticsV2 {

class DebugLogger {
public:
    static void Log(std::string_view className, std::string_view funcName, std::string_view log);

    // Whether the lines are written: the build settings' development flag or release debug-log
    // switch, as they stand now. An override (tests) wins until it is cleared with nullopt.
    static bool IsEnabled();
    static void SetEnabledOverride(std::optional<bool> enabled);
};

}  // namespace Korvane::Core::AnalyticsV2

/*
 * Builds and writes the tagged analytics debug lines, after asking the override or the build
 * settings whether they are wanted.
 */
#include "appcore/AnalyticsV2/DebugLogger.h"

#include <string>

#include "appcore/BuildTools/BuildSetting.h"
#include "engine/core/Log.h"

namespace Korvane::Core::AnalyticsV2 {

namespace {

// Three states: unset follows the build settings, while true or false replaces them entirely.
std::optional<bool> g_override;

}  // namespace

bool DebugLogger::IsEnabled() {
    if (g_override) return *g_override;
    // IS_DEV loads the settings, which the release switch only reads.
    return BuildTools::BuildSetting::IS_DEV() || BuildTools::BuildSetting::IS_ON_DEBUGLOG_AT_RELEASEMODE();
}

void DebugLogger::SetEnabledOverride(std::optional<bool> enabled) { g_override = enabled; }

void DebugLogger::Log(std::string_view className, std::string_view funcName, std::string_view log) {
    if (!IsEnabled()) return;
    std::string line;
    // The 24 covers the fixed text: 21 characters up to the class name, 1 dot and 2 for the
    // closing "] ", so the appends fit without growing the string.
    line.reserve(24 + className.size() + funcName.size() + log.size());
    line.append("[Korvane.AnalyticsV2.").append(className).append(".").append(funcName).append("] ").append(log);
    engine::Debug::Log(line);
}

}  // namespace Korvane::Core::AnalyticsV2

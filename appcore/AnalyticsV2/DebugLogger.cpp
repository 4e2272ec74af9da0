#include "appcore/AnalyticsV2/DebugLogger.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace Korvane::Core::AnalyticsV2 {

namespace {

struct BuildFlags {
    bool isDev = false;
    bool debugLogAtRelease = false;
};

// SETTINGS-LOADER: reads "Korvane/BuildSetting" straight from its file until the settings-asset
// loader lands; switch to the loaded build settings then. A missing or unreadable file reads as
// a release build without the debug-log switch.
BuildFlags ReadBuildFlags() {
    BuildFlags flags;
    std::string text;
    if (!engine::ReadFile(engine::JoinPath(engine::Paths::ResourcePath(), "Korvane/BuildSetting.json"), text))
        return flags;
    const auto doc = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("fields") || !doc["fields"].is_object()) return flags;
    const auto& fields = doc["fields"];
    if (auto it = fields.find("_dev"); it != fields.end() && it->is_boolean()) flags.isDev = it->get<bool>();
    if (auto it = fields.find("_isOnDebugLogAtReleaseMode"); it != fields.end() && it->is_boolean())
        flags.debugLogAtRelease = it->get<bool>();
    return flags;
}

std::optional<bool> g_override;

}  // namespace

bool DebugLogger::IsEnabled() {
    if (g_override) return *g_override;
    static const BuildFlags flags = ReadBuildFlags();
    return flags.isDev || flags.debugLogAtRelease;
}

void DebugLogger::SetEnabledOverride(std::optional<bool> enabled) { g_override = enabled; }

void DebugLogger::Log(std::string_view className, std::string_view funcName, std::string_view log) {
    if (!IsEnabled()) return;
    std::string line;
    line.reserve(24 + className.size() + funcName.size() + log.size());
    line.append("[Korvane.AnalyticsV2.").append(className).append(".").append(funcName).append("] ").append(log);
    engine::Debug::Log(line);
}

}  // namespace Korvane::Core::AnalyticsV2

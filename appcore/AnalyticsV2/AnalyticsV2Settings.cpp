/*
 * Builds the settings by laying a JSON file over the built-in defaults. Load gives nothing if the
 * file cannot be read or parsed, or has no "fields" object; beyond that point, Read skips bad
 * entries one by one and the load still succeeds.
 */
#include "appcore/AnalyticsV2/AnalyticsV2Settings.h"
#include "engine/core/JsonParse.h"

#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/core/Files.h"

namespace Korvane::Core::AnalyticsV2 {

namespace {
using Json = nlohmann::ordered_json;

template <class T>
void Read(const Json& obj, const char* key, T& out) {
    const auto it = obj.find(key);
    if (it == obj.end()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) out = it->get<bool>();
    } else if constexpr (std::is_same_v<T, int>) {
        // A JSON number with a fraction part is not an integer: 8.0 or "8" for AutoFunnelLastStage
        // leaves the default 5.
        if (it->is_number_integer()) out = it->get<int>();
    } else {
        // This branch takes every type other than bool and int, so T must be std::string here; a
        // field of another type needs its own branch.
        if (it->is_string()) out = it->get<std::string>();
    }
}
}  // namespace

// SETTINGS-LOADER: reads the asset's file straight until the settings-asset loader lands;
// switch to the loader then.
std::optional<AnalyticsV2Settings> AnalyticsV2Settings::Load() {
    std::string text;
    if (!engine::ReadFile(engine::JoinPath(engine::Paths::ResourcePath(), std::string(RESOURCE_PATH) + ".json"), text))
        return std::nullopt;
    Json doc;
    if (!engine::TryParseJson(text, doc) || !doc.is_object()) return std::nullopt;
    const auto fields = doc.find("fields");
    if (fields == doc.end() || !fields->is_object()) return std::nullopt;

    AnalyticsV2Settings s;
    Read(*fields, "_useLog", s._useLog);
    Read(*fields, "UseStageAutoFunnel", s.UseStageAutoFunnel);
    Read(*fields, "AutoFunnelLastStage", s.AutoFunnelLastStage);
    // Without this object the four names keep their defaults, and the other fields still count.
    if (const auto stage = fields->find("StageSettings"); stage != fields->end() && stage->is_object()) {
        Read(*stage, "Prefix_World", s.StageSettings.Prefix_World);
        Read(*stage, "Prefix_Stage", s.StageSettings.Prefix_Stage);
        Read(*stage, "AdjustKey_World", s.StageSettings.AdjustKey_World);
        Read(*stage, "AdjustKey_Stage", s.StageSettings.AdjustKey_Stage);
    }
    return s;
}

}  // namespace Korvane::Core::AnalyticsV2

#pragma once
// The analytics settings asset, "Korvane/AnalyticsV2Settings".

#include <optional>
#include <string>

namespace Korvane::Core::AnalyticsV2 {

class AnalyticsV2Settings {
public:
    static constexpr const char* RESOURCE_PATH = "Korvane/AnalyticsV2Settings";

    struct _StageSettings {
        std::string Prefix_World = "world";
        std::string Prefix_Stage = "stage";
        std::string AdjustKey_World = "world";
        std::string AdjustKey_Stage = "stage";
    };

    bool _useLog = true;  // nothing reads it
    bool UseStageAutoFunnel = true;
    int AutoFunnelLastStage = 5;
    _StageSettings StageSettings;

    // The asset from the game's resources; none when it is missing or not a settings object.
    // A field that is missing or of the wrong kind keeps its default.
    static std::optional<AnalyticsV2Settings> Load();
};

}  // namespace Korvane::Core::AnalyticsV2

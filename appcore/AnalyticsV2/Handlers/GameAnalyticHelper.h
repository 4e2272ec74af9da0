#pragma once
// Shared pieces of the GameAnalytics handlers: the ad error of a failure record, and the ad
// handlers' event and debug-line forms.

#include <string>
#include <string_view>

#include "appcore/AnalyticsV2/AnalyticsTypes.h"
#include "platform/analytics/AnalyticsPlatform.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

class GameAnalyticHelper {
public:
    using GAAdError = platform::analytics::GameAnalytics::AdError;

    // Unknown unless the failure came from the ad-mediation SDK; then its code decides.
    static GAAdError GetAdError(const ErrorInfo& errorInfo);
    static GAAdError _GetAdError_FromMax(const ErrorInfo& errorInfo);

    // The ad handlers' steps: a debug line, then the ad event with the mediation SDK's name.
    static void SendAdStep(std::string_view className, std::string_view funcName,
                           platform::analytics::GameAnalytics::AdAction action,
                           platform::analytics::GameAnalytics::AdType type, const std::string& placement);
    // Any failure goes out as FailedShow with the mapped error.
    static void SendAdFailure(std::string_view className, std::string_view funcName,
                              platform::analytics::GameAnalytics::AdType type, const std::string& placement,
                              const ErrorInfo& errorInfo);
    static void LogAdUnit(std::string_view className, std::string_view funcName, const std::string& adUnitId);
    // An ad unit as debug lines show it: its last four characters only (the ids are settings, not
    // for the log).
    static std::string HiddenAdUnit(const std::string& adUnitId);
};

}  // namespace Korvane::Core::AnalyticsV2::Handlers

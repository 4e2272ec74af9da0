/*
 * Gives the GameAnalytics ad handlers one way to write their debug line, send the ad event and map
 * an error. A failure passes through GetAdError, which looks at the error's source before its
 * code, and the result travels with the FailedShow event.
 */
#include "appcore/AnalyticsV2/Handlers/GameAnalyticHelper.h"

#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/AnalyticsV2/DebugLogger.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

namespace ga = platform::analytics::GameAnalytics;

GameAnalyticHelper::GAAdError GameAnalyticHelper::GetAdError(const ErrorInfo& errorInfo) {
    // Codes are only comparable within one source, so a 509 from another source gives Unknown and
    // not NoFill.
    if (errorInfo.ErrorFromType != EErrorFromType::MaxSdk) return GAAdError::Unknown;
    return _GetAdError_FromMax(errorInfo);
}

// Does not check the source itself, so callers should come through GetAdError. A code without a
// case gives Unknown.
GameAnalyticHelper::GAAdError GameAnalyticHelper::_GetAdError_FromMax(const ErrorInfo& errorInfo) {
    switch (errorInfo.ErrorCode) {
        case 508:
        case 510:
            return GAAdError::InternalError;
        case 509:
            return GAAdError::NoFill;
        case 520:
            return GAAdError::Offline;
        case 524:
        case 526:
            return GAAdError::UnableToPrecache;
        case 1022:
        case 1023:
        case 1036:
        case 1037:
            return GAAdError::InvalidRequest;
        default:
            return GAAdError::Unknown;
    }
}

void GameAnalyticHelper::SendAdStep(std::string_view className, std::string_view funcName, ga::AdAction action,
                                    ga::AdType type, const std::string& placement) {
    DebugLogger::Log(className, funcName, "placement: " + placement);
    ga::NewAdEvent(action, type, AnalyticsSender::ADS_SDK_NAME, placement);
}

void GameAnalyticHelper::SendAdFailure(std::string_view className, std::string_view funcName, ga::AdType type,
                                       const std::string& placement, const ErrorInfo& errorInfo) {
    DebugLogger::Log(className, funcName,
                     "placement: " + placement + ",  " + std::to_string(errorInfo.ErrorCode) + ":" +
                         ToString(errorInfo.ErrorFromType) + ":" + errorInfo.ErrorStr);
    // The event carries only the mapped error; the raw code, source and text appear just in the
    // debug line above.
    ga::NewAdEvent(ga::AdAction::FailedShow, type, AnalyticsSender::ADS_SDK_NAME, placement, GetAdError(errorInfo));
}

void GameAnalyticHelper::LogAdUnit(std::string_view className, std::string_view funcName,
                                   const std::string& adUnitId) {
    DebugLogger::Log(className, funcName, "adUnitId: " + HiddenAdUnit(adUnitId));
}

std::string GameAnalyticHelper::HiddenAdUnit(const std::string& adUnitId) {
    // Four characters or fewer would be shown whole by the tail below, so they become stars: "abc"
    // gives "***", and an empty id stays empty.
    if (adUnitId.size() <= 4) return std::string(adUnitId.size(), '*');
    // "abcdefgh" gives "***efgh". The check above keeps the unsigned subtraction from wrapping.
    return "***" + adUnitId.substr(adUnitId.size() - 4);
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers

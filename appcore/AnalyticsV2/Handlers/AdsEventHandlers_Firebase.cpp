/*
 * Supplies the points where the ad kinds differ from the shared Firebase ad handler: the
 * invalid-unit event of interstitial and rewarded ads, and the debug text of banner and native
 * ads. The base class calls the Log overrides just before it sends, so they change what is written
 * to the log and leave the event's own parameters alone.
 */
#include "appcore/AnalyticsV2/Handlers/AdsEventHandlers_Firebase.h"

#include "appcore/AnalyticsV2/DebugLogger.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

namespace {
// The readiness check belongs here because FirebaseHelper::SendInvalidUnitIdEvent makes none
// itself.
void SendInvalid(const char* className, const RevenuePaidInfo& info, const char* adType) {
    if (!FirebaseHelper::IsReady()) return;
    DebugLogger::Log(className, "SendInvalidUnitIdEvent", RevenueDebugText(info.AdUnitId, info));
    FirebaseHelper::SendInvalidUnitIdEvent(info, adType);
}
}  // namespace

void InterstitialEventHandler_Firebase::SendInvalidUnitIdEvent(const RevenuePaidInfo& info) {
    SendInvalid(ClassName(), info, "interstitial");
}
void RewardedEventHandler_Firebase::SendInvalidUnitIdEvent(const RevenuePaidInfo& info) {
    SendInvalid(ClassName(), info, "reward_video");
}

void BannerEventHandler_Firebase::LogStep(const char* operation, const std::string& placement, bool isFirst) {
    // Only the logged text is masked; the base class's Step still sends the full placement in the
    // event.
    FirebaseAdsEventHandler::LogStep(operation, HiddenAdUnit(placement), isFirst);
}

void NativeAdEventHandler_Firebase::Line(const char* operation, const std::string& text) {
    engine::Debug::Log(std::string("[AnalyticsV2.NativeAdEventHandler_Firebase.") + operation + "] " + text);
}
void NativeAdEventHandler_Firebase::LogStep(const char* operation, const std::string& placement, bool) {
    // The first-show flag is left out of this line, though the event still carries it.
    Line(operation, "placement: " + placement);
}
void NativeAdEventHandler_Firebase::LogClick(const std::string& adUnitId) {
    Line("Click", "adUnitId: " + HiddenAdUnit(adUnitId));
}
void NativeAdEventHandler_Firebase::LogFail(const char* operation, const std::string& placement,
                                            const ErrorInfo& errorInfo) {
    Line(operation, engine::Format("placement: {0},  errorFrom: {1},  errorCode: {2}", placement,
                                   std::string(ToString(errorInfo.ErrorFromType)), errorInfo.ErrorCode));
}
void NativeAdEventHandler_Firebase::LogRevenue(const std::string& adUnitId, const RevenuePaidInfo&) {
    Line("RevenuePaid", "placement: " + HiddenAdUnit(adUnitId));
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers

/*
 * Reports native ad steps to GameAnalytics as design events whose id is built from the step and
 * its placement or ad unit. The interface methods hand over to Step or Failure, which word the log
 * line, and both end in Send, which writes the log and then sends the event. No state is kept
 * between steps, so they may come in any order.
 */
#include "appcore/AnalyticsV2/Handlers/NativeAdEventHandler_GameAnalytics.h"

#include "appcore/AnalyticsV2/Handlers/GameAnalyticHelper.h"
#include "engine/core/Log.h"
#include "platform/analytics/AnalyticsPlatform.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

namespace ga = platform::analytics::GameAnalytics;

namespace {
// The argument becomes the third part of the event id: Send("Load", "home", ...) sends
// "NativeAd:Load:home". The log text is separate and never reaches the event.
void Send(const char* operation, const std::string& arg, const std::string& logText) {
    engine::Debug::Log(std::string("[AnalyticsV2.NativeAdEventHandler_GameAnalytics.") + operation + "] " + logText);
    ga::NewDesignEvent(std::string("NativeAd:") + operation + ":" + arg);
}
void Step(const char* operation, const std::string& placement) { Send(operation, placement, "placement: " + placement); }
// The error's source and code go to the log line only. Two failures of the same step and placement
// with different codes therefore send the same event id.
void Failure(const char* operation, const std::string& placement, const ErrorInfo& e) {
    Send(operation, placement,
         "placement: " + placement + ",  errorFrom: " + ToString(e.ErrorFromType) +
             ",  errorCode: " + std::to_string(e.ErrorCode));
}
}  // namespace

void NativeAdEventHandler_GameAnalytics::Load(const std::string& placement) { Step("Load", placement); }
void NativeAdEventHandler_GameAnalytics::FailedToLoad(const std::string& placement, const ErrorInfo& errorInfo) {
    Failure("FailedToLoad", placement, errorInfo);
}
void NativeAdEventHandler_GameAnalytics::Loaded(const std::string& placement) { Step("Loaded", placement); }
void NativeAdEventHandler_GameAnalytics::Prompt(const std::string& placement) { Step("Prompt", placement); }
void NativeAdEventHandler_GameAnalytics::Start(const std::string& placement) { Step("Start", placement); }
void NativeAdEventHandler_GameAnalytics::FailedToStart(const std::string& placement, const ErrorInfo& errorInfo) {
    Failure("FailedToStart", placement, errorInfo);
}
void NativeAdEventHandler_GameAnalytics::Show(const std::string& placement) { Step("Show", placement); }
void NativeAdEventHandler_GameAnalytics::FailedToShow(const std::string& placement, const ErrorInfo& errorInfo) {
    Failure("FailedToShow", placement, errorInfo);
}
void NativeAdEventHandler_GameAnalytics::Complete(const std::string& placement) { Step("Complete", placement); }
void NativeAdEventHandler_GameAnalytics::FailedToComplete(const std::string& placement, const ErrorInfo& errorInfo) {
    Failure("FailedToComplete", placement, errorInfo);
}
// Calls Send directly because its log text names an ad unit and shows it as HiddenAdUnit returns
// it, while the event id carries the id unchanged.
void NativeAdEventHandler_GameAnalytics::Click(const std::string& adUnitId) {
    Send("Click", adUnitId, "adUnitId: " + GameAnalyticHelper::HiddenAdUnit(adUnitId));
}
// The revenue line names the ad unit "placement", as the other steps do.
void NativeAdEventHandler_GameAnalytics::RevenuePaid(const std::string& adUnitId, const RevenuePaidInfo&) {
    Step("RevenuePaid", adUnitId);
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers

/*
 * Passes interstitial steps to GameAnalytics through GameAnalyticHelper, which writes the debug
 * line and sends the event. Loaded, Show, Click and the load, start and show failures produce
 * events; the other steps send none. The handler keeps no state, so no call depends on an earlier
 * one.
 */
#include "appcore/AnalyticsV2/Handlers/InterstitialEventHandler_GameAnalytics.h"

#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/AnalyticsV2/DebugLogger.h"
#include "appcore/AnalyticsV2/Handlers/GameAnalyticHelper.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

namespace ga = platform::analytics::GameAnalytics;

namespace {
// Used only as the class name in debug lines; it is not part of an event.
constexpr const char* kClass = "InterstitialEventHandler_GameAnalytics";
constexpr ga::AdType kType = ga::AdType::Interstitial;
}  // namespace

// The empty bodies here satisfy the interface: these steps send nothing and write no debug line.
void InterstitialEventHandler_GameAnalytics::Load(const std::string&) {}
void InterstitialEventHandler_GameAnalytics::FailedToLoad(const std::string& placement, const ErrorInfo& errorInfo) {
    GameAnalyticHelper::SendAdFailure(kClass, "FailedToLoad", kType, placement, errorInfo);
}
void InterstitialEventHandler_GameAnalytics::Loaded(const std::string& placement) {
    GameAnalyticHelper::SendAdStep(kClass, "Loaded", ga::AdAction::Loaded, kType, placement);
}
void InterstitialEventHandler_GameAnalytics::Prompt(const std::string&) {}
void InterstitialEventHandler_GameAnalytics::Start(const std::string&) {}
// The event does not tell this from a failed load or show; only the debug line names the step.
void InterstitialEventHandler_GameAnalytics::FailedToStart(const std::string& placement, const ErrorInfo& errorInfo) {
    GameAnalyticHelper::SendAdFailure(kClass, "FailedToStart", kType, placement, errorInfo);
}
void InterstitialEventHandler_GameAnalytics::Show(const std::string& placement) {
    GameAnalyticHelper::SendAdStep(kClass, "Show", ga::AdAction::Show, kType, placement);
}
void InterstitialEventHandler_GameAnalytics::FailedToShow(const std::string& placement, const ErrorInfo& errorInfo) {
    GameAnalyticHelper::SendAdFailure(kClass, "FailedToShow", kType, placement, errorInfo);
}
void InterstitialEventHandler_GameAnalytics::Complete(const std::string&) {}
// Unlike the other failures, this one sends no event.
void InterstitialEventHandler_GameAnalytics::FailedToComplete(const std::string&, const ErrorInfo&) {}
void InterstitialEventHandler_GameAnalytics::Click(const std::string& adUnitId) {
    GameAnalyticHelper::LogAdUnit(kClass, "Click", adUnitId);
    // A click arrives with an ad unit id and no placement, so the id takes the placement's
    // position in the event.
    ga::NewAdEvent(ga::AdAction::Clicked, kType, AnalyticsSender::ADS_SDK_NAME, adUnitId);
}
void InterstitialEventHandler_GameAnalytics::RevenuePaid(const std::string& adUnitId, const RevenuePaidInfo&) {
    GameAnalyticHelper::LogAdUnit(kClass, "RevenuePaid", adUnitId);
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers

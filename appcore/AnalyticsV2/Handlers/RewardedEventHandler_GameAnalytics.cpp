/*
 * Reports rewarded video steps to GameAnalytics as ad events. Failures and simple steps go through
 * GameAnalyticHelper with this class's name and ad type, while Show builds its event itself
 * because it adds a duration. Load, Prompt, Start and Click are empty, so a successful ad appears
 * as Loaded, Show and Complete.
 */
#include "appcore/AnalyticsV2/Handlers/RewardedEventHandler_GameAnalytics.h"

#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/AnalyticsV2/DebugLogger.h"
#include "appcore/AnalyticsV2/Handlers/GameAnalyticHelper.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

namespace ga = platform::analytics::GameAnalytics;

namespace {
constexpr const char* kClass = "RewardedEventHandler_GameAnalytics";
// Shared by the steps below, so that they are all filed under the same ad type.
constexpr ga::AdType kType = ga::AdType::RewardedVideo;
}  // namespace

// Left empty because the interface requires the method; the request shows up later through Loaded
// or FailedToLoad.
void RewardedEventHandler_GameAnalytics::Load(const std::string&) {}
void RewardedEventHandler_GameAnalytics::FailedToLoad(const std::string& placement, const ErrorInfo& errorInfo) {
    GameAnalyticHelper::SendAdFailure(kClass, "FailedToLoad", kType, placement, errorInfo);
}
void RewardedEventHandler_GameAnalytics::Loaded(const std::string& placement) {
    GameAnalyticHelper::SendAdStep(kClass, "Loaded", ga::AdAction::Loaded, kType, placement);
}
void RewardedEventHandler_GameAnalytics::Prompt(const std::string&) {}
void RewardedEventHandler_GameAnalytics::Start(const std::string&) {}
// Start itself sends nothing, but its failure is still reported.
void RewardedEventHandler_GameAnalytics::FailedToStart(const std::string& placement, const ErrorInfo& errorInfo) {
    GameAnalyticHelper::SendAdFailure(kClass, "FailedToStart", kType, placement, errorInfo);
}
// The SDK timer is stopped as soon as it starts, so the duration is the time between the two
// calls.
void RewardedEventHandler_GameAnalytics::Show(const std::string& placement) {
    DebugLogger::Log(kClass, "Show", "placement: " + placement);
    // The placement is the timer's key, so both calls must be given the same text.
    ga::StartTimer(placement);
    const int64_t duration = ga::StopTimer(placement);
    ga::NewAdEvent(ga::AdAction::Show, kType, AnalyticsSender::ADS_SDK_NAME, placement, duration);
}
void RewardedEventHandler_GameAnalytics::FailedToShow(const std::string& placement, const ErrorInfo& errorInfo) {
    GameAnalyticHelper::SendAdFailure(kClass, "FailedToShow", kType, placement, errorInfo);
}
void RewardedEventHandler_GameAnalytics::Complete(const std::string& placement) {
    // The action sent is RewardReceived, although the operation is named "Complete": a finished
    // rewarded video counts as its reward being received.
    GameAnalyticHelper::SendAdStep(kClass, "Complete", ga::AdAction::RewardReceived, kType, placement);
}
void RewardedEventHandler_GameAnalytics::FailedToComplete(const std::string& placement, const ErrorInfo& errorInfo) {
    GameAnalyticHelper::SendAdFailure(kClass, "FailedToComplete", kType, placement, errorInfo);
}
void RewardedEventHandler_GameAnalytics::Click(const std::string&) {}
// Only the ad unit's id is handed on, to LogAdUnit; the revenue details are not used.
void RewardedEventHandler_GameAnalytics::RevenuePaid(const std::string& adUnitId, const RevenuePaidInfo&) {
    GameAnalyticHelper::LogAdUnit(kClass, "RevenuePaid", adUnitId);
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers

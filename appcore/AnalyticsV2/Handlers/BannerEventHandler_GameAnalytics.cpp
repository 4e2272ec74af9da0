/*
 * Reports banner ads to GameAnalytics as ad events of one fixed type, for these outcomes only:
 * loaded, clicked, and failed to load, start or show. The remaining steps are accepted and send no
 * ad event. Loaded and the failures go through GameAnalyticHelper, while a click is sent directly.
 */
#include "appcore/AnalyticsV2/Handlers/BannerEventHandler_GameAnalytics.h"

#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/AnalyticsV2/DebugLogger.h"
#include "appcore/AnalyticsV2/Handlers/GameAnalyticHelper.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

namespace ga = platform::analytics::GameAnalytics;

namespace {
constexpr const char* kClass = "BannerEventHandler_GameAnalytics";
constexpr ga::AdType kType = ga::AdType::Banner;
}  // namespace

// The empty bodies are needed because the interface declares these steps pure virtual; without
// them the handler could not be created.
void BannerEventHandler_GameAnalytics::Load(const std::string&) {}
void BannerEventHandler_GameAnalytics::FailedToLoad(const std::string& placement, const ErrorInfo& errorInfo) {
    GameAnalyticHelper::SendAdFailure(kClass, "FailedToLoad", kType, placement, errorInfo);
}
void BannerEventHandler_GameAnalytics::Loaded(const std::string& placement) {
    GameAnalyticHelper::SendAdStep(kClass, "Loaded", ga::AdAction::Loaded, kType, placement);
}
void BannerEventHandler_GameAnalytics::Prompt(const std::string&) {}
void BannerEventHandler_GameAnalytics::Start(const std::string&) {}
void BannerEventHandler_GameAnalytics::FailedToStart(const std::string& placement, const ErrorInfo& errorInfo) {
    GameAnalyticHelper::SendAdFailure(kClass, "FailedToStart", kType, placement, errorInfo);
}
void BannerEventHandler_GameAnalytics::Show(const std::string&) {}
void BannerEventHandler_GameAnalytics::FailedToShow(const std::string& placement, const ErrorInfo& errorInfo) {
    GameAnalyticHelper::SendAdFailure(kClass, "FailedToShow", kType, placement, errorInfo);
}
void BannerEventHandler_GameAnalytics::Complete(const std::string&) {}
void BannerEventHandler_GameAnalytics::FailedToComplete(const std::string&, const ErrorInfo&) {}
void BannerEventHandler_GameAnalytics::Click(const std::string& adUnitId) {
    GameAnalyticHelper::LogAdUnit(kClass, "Click", adUnitId);
    // A click arrives with an ad unit id instead of a placement, so the id goes into the slot that
    // names the ad.
    ga::NewAdEvent(ga::AdAction::Clicked, kType, AnalyticsSender::ADS_SDK_NAME, adUnitId);
}
void BannerEventHandler_GameAnalytics::RevenuePaid(const std::string& adUnitId, const RevenuePaidInfo&) {
    // Unlike Click, no NewAdEvent follows, and the revenue details in the unnamed argument are not
    // used.
    GameAnalyticHelper::LogAdUnit(kClass, "RevenuePaid", adUnitId);
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers

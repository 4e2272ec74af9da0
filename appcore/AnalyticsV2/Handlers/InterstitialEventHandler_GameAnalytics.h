#pragma once
// Interstitial ad steps as GameAnalytics ad events. Every failure, whatever step failed, goes out
// as FailedShow with the mapped ad error; revenue only writes a debug line.

#include "appcore/AnalyticsV2/Handlers/EventHandlers.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

class InterstitialEventHandler_GameAnalytics final : public IAdsEventHandler {
public:
    void Load(const std::string& placement) override;
    void FailedToLoad(const std::string& placement, const ErrorInfo& errorInfo) override;
    void Loaded(const std::string& placement) override;
    void Prompt(const std::string& placement) override;
    void Start(const std::string& placement) override;
    void FailedToStart(const std::string& placement, const ErrorInfo& errorInfo) override;
    void Show(const std::string& placement) override;
    void FailedToShow(const std::string& placement, const ErrorInfo& errorInfo) override;
    void Complete(const std::string& placement) override;
    void FailedToComplete(const std::string& placement, const ErrorInfo& errorInfo) override;
    void Click(const std::string& adUnitId) override;
    void RevenuePaid(const std::string& adUnitId, const RevenuePaidInfo& info) override;
};

}  // namespace Korvane::Core::AnalyticsV2::Handlers

#pragma once
// Ad milestones and ad revenue to the attribution service. Each shown interstitial or rewarded
// video raises the impression counters of the core user record (all kinds, and its own kind)
// and sends the token configured for the new count, if any. Banners are not counted. Every paid
// ad's revenue is tracked.

#include "appcore/AnalyticsV2/AdjustEventSettings.h"
#include "appcore/AnalyticsV2/Handlers/EventHandlers.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

// Every step does nothing but RevenuePaid (and the subclasses' Show).
class AdjustAdsEventHandler : public IAdsEventHandler {
public:
    explicit AdjustAdsEventHandler(const char* className) : _className(className) {}

    void Load(const std::string&) override {}
    void FailedToLoad(const std::string&, const ErrorInfo&) override {}
    void Loaded(const std::string&) override {}
    void Prompt(const std::string&) override {}
    void Start(const std::string&) override {}
    void FailedToStart(const std::string&, const ErrorInfo&) override {}
    void Show(const std::string&) override {}
    void FailedToShow(const std::string&, const ErrorInfo&) override {}
    void Complete(const std::string&) override {}
    void FailedToComplete(const std::string&, const ErrorInfo&) override {}
    void Click(const std::string&) override {}
    // The revenue record, sourced "applovin_max_sdk", in US dollars.
    void RevenuePaid(const std::string& adUnitId, const RevenuePaidInfo& info) override;

    // The token of (valueStyle, Allways, value), when one is configured.
    void TrySendImpressionEvent(AdjustEventSettings::ESpecificValueStyle valueStyle, int32_t value);

protected:
    const char* _className;
};

class InterstitialEventHandler_Adjust final : public AdjustAdsEventHandler {
public:
    InterstitialEventHandler_Adjust() : AdjustAdsEventHandler("InterstitialEventHandler_Adjust") {}
    void Start(const std::string& placement) override;
    void Show(const std::string& placement) override;
};

class RewardedEventHandler_Adjust final : public AdjustAdsEventHandler {
public:
    RewardedEventHandler_Adjust() : AdjustAdsEventHandler("RewardedEventHandler_Adjust") {}
    void Show(const std::string& placement) override;
};

class BannerEventHandler_Adjust final : public AdjustAdsEventHandler {
public:
    BannerEventHandler_Adjust() : AdjustAdsEventHandler("BannerEventHandler_Adjust") {}
};

}  // namespace Korvane::Core::AnalyticsV2::Handlers

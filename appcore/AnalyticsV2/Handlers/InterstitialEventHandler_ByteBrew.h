#pragma once
// Interstitial ad steps as "ad_is" custom events; a shown ad is also tracked as an interstitial.

#include "appcore/AnalyticsV2/Handlers/AdsEventHandler_ByteBrew.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

class InterstitialEventHandler_ByteBrew final : public AdsEventHandler_ByteBrew {
public:
    static constexpr const char* EVENT_NAME = "ad_is";

    InterstitialEventHandler_ByteBrew() : AdsEventHandler_ByteBrew(EVENT_NAME) {}
    // Reports the shown ad to the SDK's own ad tracking first.
    void Show(const std::string& placement) override;
};

}  // namespace Korvane::Core::AnalyticsV2::Handlers

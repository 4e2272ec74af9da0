#pragma once
// Rewarded-video ad steps as "ad_rv" custom events; a completed ad is also tracked as a reward.

#include "appcore/AnalyticsV2/Handlers/AdsEventHandler_ByteBrew.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

class RewardedEventHandler_ByteBrew final : public AdsEventHandler_ByteBrew {
public:
    static constexpr const char* EVENT_NAME = "ad_rv";

    RewardedEventHandler_ByteBrew() : AdsEventHandler_ByteBrew(EVENT_NAME) {}
    // Reports the watched ad to the SDK's own ad tracking first.
    void Complete(const std::string& placement) override;
};

}  // namespace Korvane::Core::AnalyticsV2::Handlers

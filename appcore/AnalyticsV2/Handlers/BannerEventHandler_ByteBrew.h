#pragma once
// Banner ad steps as "ad_bn" custom events; banners are not tracked as ads.

#include "appcore/AnalyticsV2/Handlers/AdsEventHandler_ByteBrew.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

class BannerEventHandler_ByteBrew final : public AdsEventHandler_ByteBrew {
public:
    static constexpr const char* EVENT_NAME = "ad_bn";

    BannerEventHandler_ByteBrew() : AdsEventHandler_ByteBrew(EVENT_NAME) {}
};

}  // namespace Korvane::Core::AnalyticsV2::Handlers

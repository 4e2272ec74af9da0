/*
 * Adds one ad-tracking call in front of the base class's Complete, which then sends the usual
 * custom event.
 */
#include "appcore/AnalyticsV2/Handlers/RewardedEventHandler_ByteBrew.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

void RewardedEventHandler_ByteBrew::Complete(const std::string& placement) {
    platform::ByteBrew::TrackAdEvent(platform::ByteBrewAdTypes::Reward, placement);
    AdsEventHandler_ByteBrew::Complete(placement);
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers

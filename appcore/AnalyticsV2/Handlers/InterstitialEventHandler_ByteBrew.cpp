/*
 * Adds the SDK's own ad tracking to the Show step; the base handler then sends the usual custom
 * event.
 */
#include "appcore/AnalyticsV2/Handlers/InterstitialEventHandler_ByteBrew.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

void InterstitialEventHandler_ByteBrew::Show(const std::string& placement) {
    platform::ByteBrew::TrackAdEvent(platform::ByteBrewAdTypes::Interstitial, placement);
    AdsEventHandler_ByteBrew::Show(placement);
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers

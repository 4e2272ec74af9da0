/*
 * Hands the caller's callback to Override when that is set, and otherwise to the rewarded-video
 * helper, so just one of them gives the answer.
 */
#include "screens/UI/ReviveAd.h"

#include "ads/Tidewell/Ads/AdPlacements.h"
#include "ads/Tidewell/Ads/AdsHelper.h"

namespace Ashgrove {

void ReviveAd::Show(std::function<void(bool)> done) {
    if (Override) {
        Override(std::move(done));
        return;
    }
    Korvane::Tidewell::Ads::AdsHelper::RewardedVideo::Show(Korvane::Tidewell::Ads::ERewardedPlacement::InGame_Revive,
                                                           std::move(done));
}

}  // namespace Ashgrove

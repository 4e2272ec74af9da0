#include "screens/UI/ReviveAd.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace Ashgrove {

void ReviveAd::Show(std::function<void(bool)> done) {
    if (Override) {
        Override(std::move(done));
        return;
    }
    // Until the game-facing ad API is in: no video, answered on the main loop like the ad layer.
    // Korvane::Tidewell::Ads::AdsHelper::RewardedVideo::Show(ERewardedPlacement::InGame_Revive, std::move(done));
    engine::Debug::LogWarning("ReviveAd: no rewarded video service");
    engine::MainThread::Post([done = std::move(done)] {
        if (done) done(false);
    });
}

}  // namespace Ashgrove

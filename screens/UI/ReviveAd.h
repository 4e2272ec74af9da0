#pragma once
// The one place the revive popup asks for its rewarded video.
#include <functional>

namespace Ashgrove {

class ReviveAd {
public:
    // Shows the revive video (placement InGame_Revive); done(true) only when the reward was earned.
    static void Show(std::function<void(bool earned)> done);
    // Tests and demos answer in place of the ad layer when set.
    static inline std::function<void(std::function<void(bool)>)> Override;
};

}  // namespace Ashgrove

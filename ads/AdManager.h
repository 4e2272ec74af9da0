#pragma once
// The ad service facade. For now a stub with the calls start-up, the loading screen and the
// pause handler make: Init answers before it returns, no ad is ever ready, and an interstitial
// request answers at once without showing anything.
#include <functional>
#include <string>

namespace Korvane::Ads {

class AdManager {
public:
    // Gate of an interstitial after a long pause; off, and nothing switches it on.
    static inline bool EnablePauseAd = false;

    // Calls `doneCallback` before it returns.
    static void Init(std::function<void()> doneCallback);
    static bool IsInited();
    static bool IsInterstitialReady();
    // Calls `callback` once (when given).
    static void ShowInterstitialByCondition(std::function<void()> callback = {}, const std::string& placement = "");
};

}  // namespace Korvane::Ads

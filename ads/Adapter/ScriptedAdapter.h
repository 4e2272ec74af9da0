#pragma once
// An adapter without the mediation path, plugged in only where a test or the platform file
// ("adapter": "scripted") asks for it: each full-screen request is answered from the "ads"
// section of the platform file after its "frames" (at least the next frame, default 1), as if an
// ad had been shown and closed:
//
//   rewarded:     "earned" (default) REWARED, "closed" SUCCESS, "fail" / "refused" / "load_fail"
//                 LOAD_FAIL, "timeout" TIME_OUT (true / false: earned / fail)
//   interstitial: "shown" (default) true, anything else false (true / false: shown / fail)
//   "placements": {"<placement text>": outcome} overrides the kind's outcome
//   "preloaded": true makes the readiness queries answer true (default false: nothing is loaded
//   ahead of a request)
//
// A shown or closed ad sets the core user record's LastAdTime, as a network's close does. An
// interstitial asked for while a rewarded video is pending is refused at once. Banners and the
// medium rectangle are journal lines only. Every request and answer is a line of the ad journal.
#include <memory>

#include "ads/Adapter/IAdapter.h"

namespace Korvane::Ads::Adapter {

class ScriptedAdapter : public IAdapter {
public:
    ScriptedAdapter();
    ~ScriptedAdapter() override;

    void OnApplicationPause(bool pauseStatus) override;
    void Init() override;
    void LoadBanner(AdManager::BannerPosiiton position) override;
    void HideBanner() override;
    void ShowBanner() override;
    void LoadInterstitial() override {}
    void ShowInterstitial(InterstitialCallback callback, const std::string& interstitialPlacement = "",
                          bool waitUntilLoaded = true, float timeOut = AdManager::DEFAULT_TIME_OUT) override;
    void HideInterstitial() override {}
    void CancelInterstitial() override {}
    bool IsInterstitialReady() override;
    bool IsRewardedVideoReady() override;
    void ShowRewardedVideo(RewardedCallback callback, const std::string& placement = "", bool waitUntilLoaded = true,
                           float timeOut = AdManager::DEFAULT_TIME_OUT) override;
    bool IsMRECReady() override { return false; }
    void ShowMREC() override {}
    void HideMREC() override {}

    // The outcome text the script gives a request of `kind` ("rewarded" or "interstitial").
    static std::string Outcome(const char* kind, const std::string& placement);

private:
    std::shared_ptr<int> _alive;
    std::shared_ptr<int> _rewardedPending;  // requests of a rewarded video not answered yet
};

}  // namespace Korvane::Ads::Adapter

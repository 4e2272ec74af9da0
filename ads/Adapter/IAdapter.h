#pragma once
// The interface between the ad manager and one ad network. Every request is answered through its
// callback exactly once; the ad manager records the answer and delivers it from its per-frame
// update.
#include <functional>
#include <string>

#include "ads/AdManager.h"

namespace Korvane::Ads::Adapter {

class IAdapter {
public:
    using InterstitialCallback = std::function<void(bool shown)>;
    using RewardedCallback = std::function<void(AdManager::Code code)>;

    virtual ~IAdapter() = default;

    virtual void OnApplicationPause(bool pauseStatus) = 0;
    virtual void Init() = 0;
    virtual void LoadBanner(AdManager::BannerPosiiton position) = 0;
    virtual void HideBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial(InterstitialCallback callback, const std::string& interstitialPlacement = "",
                                  bool waitUntilLoaded = true, float timeOut = AdManager::DEFAULT_TIME_OUT) = 0;
    virtual void HideInterstitial() = 0;
    virtual void CancelInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual bool IsRewardedVideoReady() = 0;
    virtual void ShowRewardedVideo(RewardedCallback callback, const std::string& placement = "",
                                   bool waitUntilLoaded = true, float timeOut = AdManager::DEFAULT_TIME_OUT) = 0;
    virtual bool IsMRECReady() = 0;
    virtual void ShowMREC() = 0;
    virtual void HideMREC() = 0;
};

}  // namespace Korvane::Ads::Adapter

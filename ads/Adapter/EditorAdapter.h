#pragma once
// A network-free adapter for development: every request succeeds after one second of scaled
// time, every ad is ready, banners and the medium rectangle do nothing. The ad manager plugs it
// in only through AdManager::AdapterFactory.
#include <memory>

#include "ads/Adapter/IAdapter.h"

namespace Korvane::Ads::Adapter {

class EditorAdapter : public IAdapter {
public:
    static constexpr float ANSWER_SECONDS = 1.0f;

    EditorAdapter();
    ~EditorAdapter() override;

    void OnApplicationPause(bool) override {}
    void Init() override {}
    void LoadBanner(AdManager::BannerPosiiton) override {}
    void HideBanner() override {}
    void ShowBanner() override {}
    void LoadInterstitial() override {}
    void ShowInterstitial(InterstitialCallback callback, const std::string& interstitialPlacement = "",
                          bool waitUntilLoaded = true, float timeOut = AdManager::DEFAULT_TIME_OUT) override;
    void HideInterstitial() override {}
    void CancelInterstitial() override {}
    bool IsInterstitialReady() override { return true; }
    bool IsRewardedVideoReady() override { return true; }
    void ShowRewardedVideo(RewardedCallback callback, const std::string& placement = "", bool waitUntilLoaded = true,
                           float timeOut = AdManager::DEFAULT_TIME_OUT) override;
    bool IsMRECReady() override { return false; }
    void ShowMREC() override {}
    void HideMREC() override {}

private:
    std::shared_ptr<int> _alive;
};

}  // namespace Korvane::Ads::Adapter

#pragma once
// The mediation network adapter: interstitials, rewarded videos, a banner and a medium rectangle
// through the mediation SDK, with header bids asked for before the first load of each format and
// handed to the SDK as local extra parameters. It owns the load, reload and retry rules of every
// format and the single pending request of each full-screen format with its wait and time-out.
//
// Ad unit ids come from the build settings at every use; the SDK key too (never logged). A build
// that names no ad network of its own (no SDK key: the shipped state) still runs the whole
// mediation path over the SDK stand-in: it passes a placeholder key, and a placeholder id for
// each ad unit the build leaves empty. A build with a key uses exactly what it configures.
// Delayed steps run on the ad layer's routine host (see AdRoutines.h) and do nothing once the
// adapter is gone.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/Adapter/IAdapter.h"
#include "engine/core/Routine.h"
#include "toolkit/Util/LogClassPrinter.h"

namespace platform::ads {
struct MaxAdInfo;
struct MaxErrorInfo;
}  // namespace platform::ads

namespace Korvane::Ads::Adapter {

class ApplovinAdapter : public IAdapter {
public:
    static constexpr int VIDEO_BID_WIDTH = 320, VIDEO_BID_HEIGHT = 480;
    static constexpr int BANNER_BID_WIDTH = 320, BANNER_BID_HEIGHT = 50;
    static constexpr int MAX_RETRY_EXPONENT = 6;  // back-off 2, 4, ... 64 s
    static constexpr float REWARDED_RELOAD_DELAY = 5.0f;
    static constexpr float REWARDED_DISPATCH_DELAY = 0.5f;
    static constexpr const char* KEY_SDK_TEST = "SDK_TEST";
    static constexpr const char* EXTRA_AMAZON_RESPONSE = "amazon_ad_response";
    static constexpr const char* EXTRA_AMAZON_ERROR = "amazon_ad_error";

    ApplovinAdapter();
    ~ApplovinAdapter() override;

    void OnApplicationPause(bool pauseStatus) override;
    void Init() override;
    void LoadBanner(AdManager::BannerPosiiton position) override;
    void HideBanner() override;
    void ShowBanner() override;
    void LoadInterstitial() override;
    void ShowInterstitial(InterstitialCallback callback, const std::string& interstitialPlacement = "",
                          bool waitUntilLoaded = true, float timeOut = AdManager::DEFAULT_TIME_OUT) override;
    void HideInterstitial() override;
    void CancelInterstitial() override;
    bool IsInterstitialReady() override;
    bool IsRewardedVideoReady() override;
    void ShowRewardedVideo(RewardedCallback callback, const std::string& placement = "", bool waitUntilLoaded = true,
                           float timeOut = AdManager::DEFAULT_TIME_OUT) override;
    bool IsMRECReady() override;
    void ShowMREC() override;
    void HideMREC() override;

    static constexpr const char* PLACEHOLDER_SDK_KEY = "ashgrove-placeholder-sdk-key";
    static constexpr const char* PLACEHOLDER_AD_UNIT_PREFIX = "ashgrove-placeholder-";
    // The build has no SDK key: the placeholders stand in.
    static bool UsesPlaceholders();

    static std::string InterstitialAdUnitId();
    static std::string RewardedAdUnitId();
    static std::string BannerAdUnitId();
    static std::string MRECAdUnitId();
    // The back-off before the next interstitial load after `failures` failures in a row.
    static float RetryDelaySeconds(int failures);

    // State a test can look at.
    bool IsInitialized() const { return _isInitialized; }
    int RetryAttempt() const { return _retryAttempt; }
    bool IsInterstitialPending() const { return static_cast<bool>(_interstitialCallback); }
    bool IsRewardedPending() const { return static_cast<bool>(_rewardedVideoCallback); }

private:
    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void InitializeMRecAds();
    void DispatchInterstitial(bool result);
    void ShowInterstitialNow(const std::string& adUnitId);
    void LoadRewardedAd();
    void LoadRewardedPlain();
    void AnswerRewarded(AdManager::Code code);
    void DispatchRewardedVideo();
    void CreateMaxBannerWithAmazon();
    void CreateMaxBanner();
    void ShowBannerNow();

    engine::Routine Co_InterstitialTimeOut(std::weak_ptr<int> alive, float seconds);
    engine::Routine Co_RetryLoadInterstitial(std::weak_ptr<int> alive, float seconds);
    engine::Routine Co_WaitRewarded(std::weak_ptr<int> alive, float timeOut);
    engine::Routine Co_DelayedRewardedLoad(std::weak_ptr<int> alive, float seconds);
    engine::Routine Co_DispatchRewarded(std::weak_ptr<int> alive, float seconds);
    engine::Routine Co_RetryLoadMRec(std::weak_ptr<int> alive, float seconds);

    template <class Ev, class F>
    void Subscribe(Ev& event, F handler);

    std::shared_ptr<int> _alive;
    std::vector<std::function<void()>> _unsubscribe;
    Korvane::Util::LogClassPrinter _logPrinter;

    bool _initializedAmazon = false;
    bool _isInitialized = false;

    std::string _interstitialPlacement;
    bool _interstitialShow = false;
    bool _interstitialOnScreen = false;  // the pending request's ad was handed to the SDK to show
    InterstitialCallback _interstitialCallback;
    engine::Coroutine _interstitialTimeOut;
    int _retryAttempt = 0;
    bool _loadedAmazonInterstitial = false;

    RewardedCallback _rewardedVideoCallback;
    engine::Coroutine _rewardedWait;
    bool _isRewarded = false;
    std::string _rewardedPlacement;
    float _dealyedLoadTimeRewardedVideo = 0;
    bool _isLoadedAmazonRewardedVideo = false;

    bool _bannerProcLoading = false;
    bool _bannerLoaded = false;
    bool _bannerShow = false;
    bool _bannerReservedShow = false;
    AdManager::BannerPosiiton _bannerPosition = AdManager::BannerPosiiton::BOTTOM;

    bool _isInitedMREC = false;
    bool _isLoadedMREC = false;
    bool _isShowingMREC = false;
    int _mrecRetryAttempt = 0;
};

}  // namespace Korvane::Ads::Adapter

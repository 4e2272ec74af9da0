#pragma once
// App-open ads through the mobile-ads SDK: one held ad, loaded in portrait for the build's
// app-open ad unit; a new load follows every close or failed show. Ad revenue goes straight to
// the attribution service.
#include <memory>

#include "ads/AppOpenAdapter/IAppOpenAdapter.h"
#include "platform/ads/MobileAds.h"

namespace Korvane::Ads::AppOpenAdapter {

class AdmobAdapter : public IAppOpenAdapter {
public:
    static constexpr double MICROS_PER_UNIT = 1000000.0;

    AdmobAdapter();
    ~AdmobAdapter() override;

    bool IsAdAvailable() const override { return static_cast<bool>(_appOpenAd); }
    bool IsShowingAd() const override { return _isShowingAd; }
    void LoadAd() override;
    void ShowAdIfAvailable() override;

    // The build's app-open ad unit id for the running platform, read at every load.
    static std::string AD_UNIT_ID();
    // The held ad (tests).
    const std::shared_ptr<platform::ads::mobileads::AppOpenAd>& HeldAd() const { return _appOpenAd; }

private:
    void DropHeldAd();
    void OnPaid(const platform::ads::mobileads::AdValue* value);

    std::shared_ptr<int> _alive;
    std::shared_ptr<platform::ads::mobileads::AppOpenAd> _appOpenAd;
    bool _isShowingAd = false;
};

// Creates nothing and shows nothing; every query answers false.
class EditorAdapter : public IAppOpenAdapter {
public:
    bool IsAdAvailable() const override { return false; }
    bool IsShowingAd() const override { return false; }
    void LoadAd() override;
    void ShowAdIfAvailable() override;
};

}  // namespace Korvane::Ads::AppOpenAdapter

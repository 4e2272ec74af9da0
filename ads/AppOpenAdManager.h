#pragma once
// The app-open ad facade over one app-open adapter (the mobile-ads SDK's), apart from the ad
// manager: start-up asks for the first ad, the loading screen shows it once under its own
// conditions. Created on first use; lives for the whole run.
#include <memory>

#include "ads/AppOpenAdapter/IAppOpenAdapter.h"

namespace Korvane::Ads {

class AppOpenAdManager {
public:
    static AppOpenAdManager& Instance();

    void LoadAd();
    bool IsAdAvailable() const;
    bool IsShowingAd() const;
    void ShowAdIfAvailable();

    AppOpenAdapter::IAppOpenAdapter* Adapter() const { return _adapter.get(); }
    // A fresh adapter (tests).
    static void ResetForTests();

private:
    AppOpenAdManager();
    std::unique_ptr<AppOpenAdapter::IAppOpenAdapter> _adapter;
};

}  // namespace Korvane::Ads

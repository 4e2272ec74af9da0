#pragma once
// The app-open ad service. For now a stub whose ad never loads: LoadAd only counts, and no ad
// is ever available or shown.
namespace Korvane::Ads {

class AppOpenAdManager {
public:
    // Created on first use; lives for the whole run.
    static AppOpenAdManager& Instance();

    void LoadAd();
    bool IsAdAvailable() const { return false; }
    bool IsShowingAd() const { return false; }
    void ShowAdIfAvailable();

    int LoadCount() const { return _loadCount; }
    int ShowRequestCount() const { return _showRequestCount; }

private:
    int _loadCount = 0;
    int _showRequestCount = 0;
};

}  // namespace Korvane::Ads

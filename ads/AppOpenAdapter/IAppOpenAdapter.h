#pragma once
// The interface of an app-open ad network.
namespace Korvane::Ads::AppOpenAdapter {

class IAppOpenAdapter {
public:
    virtual ~IAppOpenAdapter() = default;
    virtual bool IsAdAvailable() const = 0;
    virtual bool IsShowingAd() const = 0;
    virtual void LoadAd() = 0;
    virtual void ShowAdIfAvailable() = 0;
};

}  // namespace Korvane::Ads::AppOpenAdapter

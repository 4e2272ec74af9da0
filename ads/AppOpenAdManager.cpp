#include "ads/AppOpenAdManager.h"

namespace Korvane::Ads {

AppOpenAdManager& AppOpenAdManager::Instance() {
    static AppOpenAdManager instance;
    return instance;
}

void AppOpenAdManager::LoadAd() { ++_loadCount; }

void AppOpenAdManager::ShowAdIfAvailable() { ++_showRequestCount; }

}  // namespace Korvane::Ads

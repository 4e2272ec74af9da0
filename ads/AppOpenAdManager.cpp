/*
 * Forwards app-open calls to the one adapter owned by a lazily made singleton; the constructor
 * fixes that adapter to AdmobAdapter.
 */
#include "ads/AppOpenAdManager.h"

#include "ads/AppOpenAdapter/AdmobAdapter.h"

namespace Korvane::Ads {

namespace {
std::unique_ptr<AppOpenAdManager>& Kept() {
    static std::unique_ptr<AppOpenAdManager> instance;
    return instance;
}
}  // namespace

AppOpenAdManager::AppOpenAdManager() : _adapter(std::make_unique<AppOpenAdapter::AdmobAdapter>()) {}

AppOpenAdManager& AppOpenAdManager::Instance() {
    auto& kept = Kept();
    // The private constructor is out of reach for std::make_unique, hence the plain new.
    if (!kept) kept.reset(new AppOpenAdManager());
    return *kept;
}

void AppOpenAdManager::LoadAd() {
    if (_adapter) _adapter->LoadAd();
}
bool AppOpenAdManager::IsAdAvailable() const { return _adapter && _adapter->IsAdAvailable(); }
bool AppOpenAdManager::IsShowingAd() const { return _adapter && _adapter->IsShowingAd(); }
void AppOpenAdManager::ShowAdIfAvailable() {
    if (_adapter) _adapter->ShowAdIfAvailable();
}

// This also destroys the adapter, so references from an earlier Instance() must not be used
// afterwards.
void AppOpenAdManager::ResetForTests() { Kept().reset(); }

}  // namespace Korvane::Ads

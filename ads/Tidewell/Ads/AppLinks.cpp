#include "ads/Tidewell/Ads/AppLinks.h"

#include "ads/AdManager.h"
#include "ads/AdTestUI.h"
#include "ads/AppOpenAdManager.h"
#include "ads/UMPHelper.h"
#include "appcore/Core/AdServiceLinks.h"

namespace Korvane::Tidewell::Ads {

void InstallAppLinks() {
    using namespace Korvane::Ads;
    Core::AdServiceLinks& links = Core::AdServiceLinks::Current();
    links.RunConsent = [](std::function<void()> done) { UMPHelper::RunUMPProc(std::move(done)); };
    links.InitAds = [](std::function<void()> done) { AdManager::Init(std::move(done)); };
    links.IsPauseAdEnabled = [] { return AdManager::EnablePauseAd; };
    links.IsInterstitialReady = [] { return AdManager::IsInterstitialReady(); };
    links.ShowInterstitial = [](const std::string& placement) { AdManager::ShowInterstitialByCondition({}, placement); };
    links.LoadAppOpenAd = [] { AppOpenAdManager::Instance().LoadAd(); };
    links.IsAppOpenAdAvailable = [] { return AppOpenAdManager::Instance().IsAdAvailable(); };
    links.ShowAppOpenAdIfAvailable = [] { AppOpenAdManager::Instance().ShowAdIfAvailable(); };
    links.OpenAdTestMenu = [] { AdTestUI::Create(); };
}

}  // namespace Korvane::Tidewell::Ads

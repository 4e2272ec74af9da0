#pragma once
// What the app object and the first scene's loader reach of the ad services: the consent step,
// the ad manager, the app-open ad and the ad test menu. The ads floor fills these at start-up;
// a member left empty does nothing, and the consent and ad-manager steps then report done at
// once so start-up never waits on a service that is not there.
#include <functional>
#include <string>
#include <utility>

namespace Korvane::Core {

struct AdServiceLinks {
    std::function<void(std::function<void()> done)> RunConsent;  // UMPHelper::RunUMPProc
    std::function<void(std::function<void()> done)> InitAds;     // AdManager::Init
    std::function<bool()> IsPauseAdEnabled;                      // AdManager::EnablePauseAd
    std::function<bool()> IsInterstitialReady;                   // AdManager::IsInterstitialReady
    std::function<void(const std::string& placement)> ShowInterstitial;  // ShowInterstitialByCondition
    std::function<void()> LoadAppOpenAd;                         // AppOpenAdManager LoadAd
    std::function<bool()> IsAppOpenAdAvailable;                  // AppOpenAdManager IsAdAvailable
    std::function<void()> ShowAppOpenAdIfAvailable;              // AppOpenAdManager ShowAdIfAvailable
    std::function<void()> OpenAdTestMenu;                        // AdTestUI::Create

    static AdServiceLinks& Current() {
        static AdServiceLinks links;
        return links;
    }

    // Callers go through these, so an empty member is safe everywhere.
    static void RunConsentThen(std::function<void()> done) {
        if (auto& f = Current().RunConsent) f(std::move(done));
        else if (done) done();
    }
    static void InitAdsThen(std::function<void()> done) {
        if (auto& f = Current().InitAds) f(std::move(done));
        else if (done) done();
    }
    static bool Ask(const std::function<bool()>& f) { return f && f(); }
    static void Call(const std::function<void()>& f) {
        if (f) f();
    }
};

}  // namespace Korvane::Core

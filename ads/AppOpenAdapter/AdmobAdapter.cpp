/*
 * Takes one app-open ad at a time through its cycle: LoadAd() stores it in _appOpenAd,
 * ShowAdIfAvailable() hooks its events and shows it, and a close or a failure destroys it and
 * loads the next. SDK callbacks can arrive after the adapter is gone, so each one captures a weak
 * reference to _alive and does nothing once that has expired.
 */
#include "ads/AppOpenAdapter/AdmobAdapter.h"

#include "appcore/BuildTools/BuildSetting.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "platform/ads/AdRevenue.h"
#include "toolkit/Util/LogClassPrinter.h"

namespace Korvane::Ads::AppOpenAdapter {

namespace {

using platform::ads::mobileads::AdError;
using platform::ads::mobileads::AdValue;
using platform::ads::mobileads::AppOpenAd;
using platform::ads::mobileads::LoadAdError;

Korvane::Util::LogClassPrinter& Printer() {
    static Korvane::Util::LogClassPrinter printer("AppOpenAdapter.AdmobAdapter", "ffd700");
    return printer;
}
Korvane::Util::FuncLogPrinter& Fp(const char* func) { return Printer().GetFuncPrinter(func); }

}  // namespace

// The number is never read; only the lifetime counts. This object holds the one strong reference,
// so the weak copies in the callbacks expire with it.
AdmobAdapter::AdmobAdapter() : _alive(std::make_shared<int>(0)) {}

AdmobAdapter::~AdmobAdapter() { DropHeldAd(); }

std::string AdmobAdapter::AD_UNIT_ID() { return Korvane::BuildTools::BuildSetting::APPOPEN_AD_ID(); }

void AdmobAdapter::DropHeldAd() {
    // Destroy() tells the SDK to release the ad; reset() alone would only drop this reference to
    // it.
    if (_appOpenAd) _appOpenAd->Destroy();
    _appOpenAd.reset();
}

void AdmobAdapter::LoadAd() {
    Fp("LoadAd").Begin();
    platform::ads::mobileads::AdRequest request;
    Fp("LoadAd").Call("AppOpenAd.Load");
    std::weak_ptr<int> alive = _alive;
    AppOpenAd::Load(AD_UNIT_ID(), platform::ads::mobileads::ScreenOrientation::Portrait, request,
                    [this, alive](std::shared_ptr<AppOpenAd> ad, std::optional<LoadAdError> error) {
                        if (alive.expired()) return;
                        auto& fp = Fp("LoadAd");
                        fp.Callback("AppOpenAd.Load", engine::Format("succeeded: {0}", !error && ad));
                        // Returning here leaves an ad from an earlier load in place. Nothing
                        // retries a failed load until LoadAd() is called again.
                        if (error || !ad) {
                            fp.Stop("Failed to load ad. reason: " + (error ? error->GetMessage() : std::string("none")));
                            return;
                        }
                        // A held ad that a later load replaces is released at the SDK.
                        if (_appOpenAd && _appOpenAd != ad && !_isShowingAd) _appOpenAd->Destroy();
                        _appOpenAd = std::move(ad);
                        fp.End();
                    });
}

void AdmobAdapter::ShowAdIfAvailable() {
    auto& fp = Fp("ShowAdIfAvailable");
    fp.Begin();
    if (!IsAdAvailable()) return fp.Stop("is not ad available");
    if (_isShowingAd) return fp.Stop("Is showing ad");

    std::weak_ptr<int> alive = _alive;
    AppOpenAd& ad = *_appOpenAd;
    // Handlers are attached before Show() so that no event raised during it is missed. They belong
    // to this one ad; the next ad gets its own when it is shown.
    ad.OnAdFullScreenContentClosed.Add([this, alive] {
        if (alive.expired()) return;
        // The pointer is cleared before the new request, so IsAdAvailable() answers false until
        // that load delivers an ad.
        DropHeldAd();
        _isShowingAd = false;
        LoadAd();
    });
    ad.OnAdFullScreenContentFailed.Add([this, alive](const AdError* error) {
        if (alive.expired()) return;
        Fp("OnAdFullScreenContentFailed").Begin("reason: " + (error ? error->GetMessage() : std::string("unknown")));
        DropHeldAd();
        // An ad that opened and then failed is no longer on screen: later shows must not stop.
        _isShowingAd = false;
        LoadAd();
    });
    ad.OnAdFullScreenContentOpened.Add([this, alive] {
        // Set by the opened event and not by Show(), so IsShowingAd() stays false for an ad that
        // never reaches the screen.
        if (!alive.expired()) _isShowingAd = true;
    });
    ad.OnAdImpressionRecorded.Add([alive] {
        if (!alive.expired()) Fp("OnAdImpressionRecorded").Log("impression recorded");
    });
    ad.OnAdPaid.Add([this, alive](const AdValue* value) {
        if (!alive.expired()) OnPaid(value);
    });
    ad.Show();
    fp.End();
}

// A null value is logged and sends no revenue. Otherwise micros are turned into whole currency
// units: a Value of 2500 is reported as 0.0025.
void AdmobAdapter::OnPaid(const AdValue* value) {
    auto& fp = Fp("OnAdPaid");
    fp.Begin(engine::Format("currency: {0},  value: {1}", value ? value->CurrencyCode : std::string("unknown"),
                            value ? value->Value : 0));
    if (!value) {
        fp.Error("value is null");
        return;
    }
    platform::attribution::AdjustAdRevenue revenue("admob_sdk");
    // Computed in double: micros of a fraction of a cent must not lose digits.
    revenue.setRevenue(static_cast<double>(value->Value) / MICROS_PER_UNIT, value->CurrencyCode);
    revenue.setAdRevenueNetwork("ADMOB");
    revenue.setAdRevenueUnit("APP_OPEN");
    platform::attribution::AdjustAdRevenue::trackAdRevenue(revenue);
}

void EditorAdapter::LoadAd() { engine::Debug::Log("[Korvane.Ads.AppOpenAdapter.EditorAdapter.LoadAd]"); }
void EditorAdapter::ShowAdIfAvailable() {
    engine::Debug::Log("[Korvane.Ads.AppOpenAdapter.EditorAdapter.ShowAdIfAvailable]");
}

}  // namespace Korvane::Ads::AppOpenAdapter

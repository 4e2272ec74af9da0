#pragma once
// Stand-in for the ad-mediation SDK: SDK key and start, privacy flags, and per format (interstitial,
// rewarded video, banner, medium rectangle) load, readiness, show, hide and destroy, with the
// events the game subscribes to. Nothing leaves the machine: every call is a journal line, every
// event comes through the main-thread queue on a later frame. The SDK key is never written down;
// the journal only says whether one was given.
//
// Scripted by the "ads" section of the platform file (all keys optional):
//
//   "ads": {
//     "adapter": "mediation" | "scripted",  // what the game plugs in (default mediation; see
//                                           // Korvane::Ads::AdManager)
//     "rewarded": "earned" | "closed" | "fail" | "load_fail" | "timeout",   // true / false: earned / fail
//     "interstitial": "shown" | "fail" | "refused" | "load_fail" | "timeout", // true / false: shown / fail
//     "placements": {"Boost_Magnet": "closed"},  // per placement text, either kind (a failure at show)
//     "frames": 1,                  // frames a full-screen ad stays on screen before it closes
//                                   // (on the desktop a dialog stays until the player closes it)
//     "preloaded": false,           // scripted adapter only: its readiness queries answer true
//     "sdkInitDelaySeconds": 0,     // the SDK reports itself started this long after the start
//     "sdkNeverInitializes": false,
//     "loadDelaySeconds": 0,        // each load answers this long after it was asked for
//     "loadErrorCode": 204,         // the error code of a failed load
//     "banner": "loaded" | "load_fail",
//     "mrec": "loaded" | "load_fail",
//     "bid": "ok" | "fail",         // header-bidding answers (AmazonAds)
//     "bidDelaySeconds": 0,
//     "clicks": false,              // every full-screen ad shown is also clicked
//     "revenue": 0.001              // US dollars paid for one impression
//   }
//
// "load_fail" and "timeout" of a kind make every load of that kind fail or never answer;
// "fail" and "refused" make its shows fail; a placement's failure makes only its shows fail.
// Delays count unscaled time; without them an answer comes on the next frame.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"

namespace platform::ads {

enum class MaxErrorCode : int {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
};
const char* Name(MaxErrorCode code);

struct MaxErrorInfo {
    MaxErrorCode Code = MaxErrorCode::Unspecified;
    std::string Message;
};

struct MaxAdInfo {
    std::string AdUnitIdentifier;
    std::string NetworkName;
    std::string Placement;
    std::string NetworkPlacement;
    double Revenue = 0;
};

enum class MaxBannerPosition { TopCenter, BottomCenter };

// The events of one full-screen format. The reward event is only raised for rewarded videos.
struct MaxFullscreenEvents {
    engine::Event<const std::string&, const MaxAdInfo&> OnAdLoadedEvent;
    engine::Event<const std::string&, const MaxErrorInfo&> OnAdLoadFailedEvent;
    engine::Event<const std::string&, const MaxAdInfo&> OnAdDisplayedEvent;
    engine::Event<const std::string&, const MaxErrorInfo&, const MaxAdInfo&> OnAdDisplayFailedEvent;
    engine::Event<const std::string&, const MaxAdInfo&> OnAdHiddenEvent;
    engine::Event<const std::string&, const MaxAdInfo&> OnAdClickedEvent;
    engine::Event<const std::string&, const MaxAdInfo&> OnAdRevenuePaidEvent;
    engine::Event<const std::string&, const MaxAdInfo&> OnAdReceivedRewardEvent;
};

// The events of a banner or a medium rectangle.
struct MaxViewEvents {
    engine::Event<const std::string&, const MaxAdInfo&> OnAdLoadedEvent;
    engine::Event<const std::string&, const MaxErrorInfo&> OnAdLoadFailedEvent;
    engine::Event<const std::string&, const MaxAdInfo&> OnAdClickedEvent;
    engine::Event<const std::string&, const MaxAdInfo&> OnAdRevenuePaidEvent;
    engine::Event<const std::string&, const MaxAdInfo&> OnAdExpandedEvent;
    engine::Event<const std::string&, const MaxAdInfo&> OnAdCollapsedEvent;
};

class MaxSdk {
public:
    static constexpr const char* SectionName = "ads";

    // The "ads" section of the platform file (unknown keys are warned about once).
    static const nlohmann::ordered_json& ScriptSection();

    static void SetSdkKey(const std::string& sdkKey);
    // Starts the SDK; OnSdkInitializedEvent follows on a later frame (never without a key).
    static void InitializeSdk();
    static bool IsInitialized();
    static engine::Event<>& OnSdkInitializedEvent();

    static void SetHasUserConsent(bool value);
    static void SetIsAgeRestrictedUser(bool value);
    static void SetDoNotSell(bool value);
    static void SetVerboseLogging(bool value);
    static void ShowMediationDebugger();

    static MaxFullscreenEvents& Interstitial();
    static MaxFullscreenEvents& Rewarded();
    static MaxViewEvents& Banner();
    static MaxViewEvents& MRec();

    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "");
    static void SetInterstitialLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                                   nlohmann::ordered_json value);

    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "");
    static void SetRewardedAdLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                                 nlohmann::ordered_json value);

    // Creating a banner loads it; a destroyed banner shows nothing until it is created again.
    static void CreateBanner(const std::string& adUnitId, MaxBannerPosition position);
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);
    static void DestroyBanner(const std::string& adUnitId);
    static void SetBannerBackgroundColor(const std::string& adUnitId, const std::string& colour);
    static void SetBannerLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                             nlohmann::ordered_json value);
    static bool IsBannerShowing(const std::string& adUnitId);

    static void CreateMRec(const std::string& adUnitId, MaxBannerPosition position);
    static void LoadMRec(const std::string& adUnitId);
    static void ShowMRec(const std::string& adUnitId);
    static void HideMRec(const std::string& adUnitId);

    // What a test can look at: the local extra parameter kept for a format's ad unit (null when
    // none), the last privacy flags, and whether a full-screen ad is on screen.
    static nlohmann::ordered_json LocalExtraParameter(const std::string& format, const std::string& adUnitId,
                                                      const std::string& key);
    static bool HasUserConsent();
    static bool IsShowingFullscreenAd();
    static int LoadCount(const std::string& format);  // "interstitial", "rewarded", "banner", "mrec"

    // Forgets every state and subscriber, and drops answers on their way (tests).
    static void Reset();
};

}  // namespace platform::ads

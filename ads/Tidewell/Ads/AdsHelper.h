#pragma once
// The one ad interface of game code. A placement is an enumeration value; its text is the value's
// name. Every interstitial or rewarded request is answered by calling its callback exactly once:
// also when the ad service is not started, refuses, fails or never answers (an interstitial
// request is answered after at most 30 s of scaled time). Answers of the network come on a later
// frame; refusals decided at once (service not started, pacing rules) run inside the call.
//
//   AdsHelper::RewardedVideo::Show(ERewardedPlacement::Boost_Magnet, [](bool earned) { ... });
//   AdsHelper::Interstitial::Show(EInterstitialPlacement::End_Game, [] { ... });
//
// One request of each kind may be pending; callers hold back a further one until it answered
// (a request made while one of its kind is pending is answered at once as not shown / not earned).
// The ad manager runs the mediation adapter over the SDK stand-in, scripted by the "ads" section of
// the platform file: see platform/ads/MaxSdk.h.
#include <functional>
#include <string>

#include "ads/Tidewell/Ads/AdPlacements.h"
#include "engine/core/Routine.h"

namespace Korvane::Tidewell::Ads {

class AdsHelper {
public:
    class Banner {
    public:
        static void Load(EBannerPosition bannerPosition);  // once per run
        static void Show();                               // an error line before the first Load
        static void Hide();
        static bool IsLoaded() { return _isLoaded; }
        static EBannerPosition BannerPositionEnum() { return _position; }
        static bool IsVisibled();

    private:
        friend class AdsHelper;
        static inline bool _isLoaded = false;
        static inline EBannerPosition _position = EBannerPosition::Bottom;
    };

    class Interstitial {
    public:
        using DoneCallback = std::function<void()>;
        static constexpr const char* KEY_IS_SKIPPED_CHEAT = "ah_is_sk";
        static constexpr float TIME_OUT_SECONDS = 30.0f;

        // doneCallback (may be empty) runs once when the request is over, whatever the outcome.
        static void Show(EInterstitialPlacement placement, DoneCallback doneCallback);
        // The same behind a chance in percent read from the remote-configuration value probKey.
        static void ShowWithProb(EInterstitialPlacement placement, const std::string& probKey, DoneCallback doneCallback);
        static bool IsAdReady();
        // Remote configuration "IS_INTERVAL" in seconds; a non-zero value is kept for the run.
        static int Interval();
        // Development builds only: the preference "ah_is_sk" holds 1.
        static bool IsOnSkippedCheat();
        static void SetIsOnSkippedCheat(bool value);
        static inline bool Paused = false;

    private:
        friend class AdsHelper;
        static void Request(EInterstitialPlacement placement, DoneCallback doneCallback);
        static inline int _interval = 0;
    };

    class RewardedVideo {
    public:
        using DoneCallback = std::function<void(bool)>;
        static constexpr const char* KEY_IS_SKIPPED_CHEAT = "ah_rv_sk";
        static constexpr float WAIT_SECONDS = 5.0f;

        // doneCallback receives true only when the reward was earned.
        static void Show(ERewardedPlacement placement, DoneCallback doneCallback);
        // The placement text with a suffix; no RewardWatching flag and no watch counters.
        static void ShowWithExt(ERewardedPlacement placement, const std::string& extInfo, DoneCallback doneCallback);
        static bool IsAdReady();
        // Development builds only: the preference "ah_rv_sk" holds 1.
        static bool IsOnSkippedCheat();
        static void SetIsOnSkippedCheat(bool value);

    private:
        static void Request(const std::string& placementText, DoneCallback doneCallback);
    };

    // Requests made and answers given since the last reset (tests, journals).
    static int RequestCount();
    static int AnswerCount();
    // Back to the start of a run: every ad state cleared and the ad service started with the
    // scripted adapter, so that answers come without the SDK stand-in's loads (tests).
    static void ResetForTests();
};

}  // namespace Korvane::Tidewell::Ads

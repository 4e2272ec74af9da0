#pragma once
// The one ad interface of game code. Every interstitial or rewarded request is answered by
// calling its callback exactly once, on a later frame, never inside the call.
//
// For now the answers come from the "ads" section of the platform file instead of the ad
// service facade:
//     {"ads": {"rewarded": "earned" | "closed" | "fail" | "load_fail" | "timeout",
//              "interstitial": "shown" | "fail" | "refused",
//              "frames": 1,                                // frames until the answer (>= 1)
//              "placements": {"Boost_Magnet": "closed"}}}  // per placement text, either kind
// Defaults: rewarded videos pay out, interstitials are shown. Each call is journalled.
#include <functional>
#include <string>

#include "ads/Tidewell/Ads/AdPlacements.h"

namespace Korvane::Tidewell::Ads {

class AdsHelper {
public:
    static constexpr const char* kPlatformSection = "ads";
    static constexpr const char* kJournalFile = "ads_journal.jsonl";

    class Banner {
    public:
        static void Load(EBannerPosition bannerPosition);  // once per run
        static void Show();                               // an error line before the first Load
        static void Hide();
        static bool IsLoaded() { return _isLoaded; }
        static EBannerPosition BannerPositionEnum() { return _position; }
        static bool IsVisibled() { return _visible; }

    private:
        friend class AdsHelper;
        static inline bool _isLoaded = false;
        static inline bool _visible = false;
        static inline EBannerPosition _position = EBannerPosition::Bottom;
    };

    class Interstitial {
    public:
        using DoneCallback = std::function<void()>;
        // doneCallback (may be empty) runs once when the request is over, whatever the outcome.
        static void Show(EInterstitialPlacement placement, DoneCallback doneCallback);
    };

    class RewardedVideo {
    public:
        using DoneCallback = std::function<void(bool)>;
        // doneCallback receives true only when the reward was earned.
        static void Show(ERewardedPlacement placement, DoneCallback doneCallback);
    };

    // Counts of requests made and answers given since the last reset (tests, journals).
    static int RequestCount() { return _requests; }
    static int AnswerCount() { return _answers; }
    // Back to the start-of-run state; answers still queued are dropped by MainThread::Clear.
    static void ResetForTests();

private:
    static inline int _requests = 0;
    static inline int _answers = 0;
};

}  // namespace Korvane::Tidewell::Ads

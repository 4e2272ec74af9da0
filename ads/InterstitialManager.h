#pragma once
// The game's pacing of interstitials on top of the ad API. EndGame: the end-of-match interstitial
// when the lobby opens after a match, at most once per "IS_RESULT_INTERVAL" seconds. Lobby: the
// idle countdown; while the player sits in the lobby without touching anything, a quiet delay
// passes, then the badge counts down and an interstitial is asked for; any touch or key, a
// rewarded video, a recent ad or an unfinished onboarding sends it back to the quiet delay.
#include <functional>
#include <memory>

#include "ads/CountdownInst.h"
#include "ads/Tidewell/Ads/AdPlacements.h"
#include "engine/core/DateTime.h"
#include "engine/core/Routine.h"

namespace Ashgrove::InterstitialAds {

class LobbyInterstitialCountdownView;

class InterstitialManager {
public:
    class EndGame {
    public:
        // Asks for the interstitial when the interval has passed; doneCallback runs when that
        // request is over and is not called at all when it is too soon.
        static void Show(Korvane::Tidewell::Ads::EInterstitialPlacement placement, std::function<void()> doneCallback);
        // When the last end-of-match request completed (the minimum date before the first).
        static engine::DateTime LastTime() { return _lastTime; }

        // Calls of Show and the value of the last placement asked for (tests, journals).
        static int ShowCount() { return _showCount; }
        static int LastPlacement() { return _lastPlacement; }
        // When set, answers each call in place of the pacing (tests).
        static inline std::function<void(int, std::function<void()>)> Handler;
        static void ResetForTests();

    private:
        static inline engine::DateTime _lastTime = engine::DateTime::MinValue();
        static inline int _showCount = 0;
        static inline int _lastPlacement = -1;
    };

    class Lobby {
    public:
        static constexpr const char* VIEW_PATH = "Interstitial/LobbyInterstitialCountdownView";
        static constexpr int DISABLE = 0;
        static constexpr int ENABLE = 1;

        // Starts (or restarts) the countdown and its watchdog; only logs while "IS_LOBBY_ON" is 0.
        static void PlayTimer();
        // Stops both; only logs while "IS_LOBBY_ON" is 0.
        static void StopTimer();
        // True from the start of a rewarded request until after its callback has run.
        static inline bool RewardWatching = false;

        // Whether the loading screen has finished; null reads Korvane::Core::Loader::IsDone (tests set it).
        static inline std::function<bool()> LoadingDone;

        static bool IsPlaying() { return _isPlaying; }
        static const CountdownInst* Countdown() { return _inst.get(); }
        static LobbyInterstitialCountdownView* View();
        static bool IsWatchdogRunning() { return _coLoop.IsRunning(); }
        // Calls of PlayTimer and StopTimer (tests, journals).
        static int PlayCount() { return _playCount; }
        static int StopCount() { return _stopCount; }
        static void ResetForTests();

    private:
        static void OnCompleteCountdown();
        static bool IsIdle();
        static engine::Routine Co_Watchdog();

        static inline bool _isPlaying = false;
        static inline engine::Coroutine _coLoop;
        static inline std::unique_ptr<CountdownInst> _inst;
        static inline int _playCount = 0;
        static inline int _stopCount = 0;
        // Set by StopTimer, cleared by PlayTimer: a request answered after the stop does not
        // start the next cycle.
        static inline bool _stopped = false;
    };
};

}  // namespace Ashgrove::InterstitialAds

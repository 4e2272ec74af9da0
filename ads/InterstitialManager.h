#pragma once
// Interstitial pacing of the lobby and the end of a match. For now a stub: the lobby's idle
// countdown does not run (starting and stopping it only count), and the end-of-game request
// records its placement and never shows an ad, so its done callback is not called.
#include <functional>

namespace Ashgrove::InterstitialAds {

class InterstitialManager {
public:
    class Lobby {
    public:
        static void PlayTimer() { ++_playCount; }
        static void StopTimer() { ++_stopCount; }
        static int PlayCount() { return _playCount; }
        static int StopCount() { return _stopCount; }
        // True from the start of a rewarded request until after its callback has run.
        static inline bool RewardWatching = false;

    private:
        static inline int _playCount = 0;
        static inline int _stopCount = 0;
    };

    class EndGame {
    public:
        // `placement` is the EInterstitialPlacement value; doneCallback runs only when a request
        // was made.
        static void Show(int placement, std::function<void()> doneCallback) {
            ++_showCount;
            _lastPlacement = placement;
            if (Handler) Handler(placement, std::move(doneCallback));
        }
        static int ShowCount() { return _showCount; }
        static int LastPlacement() { return _lastPlacement; }
        // Answers the request in place of the pacing (tests).
        static inline std::function<void(int, std::function<void()>)> Handler;
        static void ResetForTests() {
            _showCount = 0;
            _lastPlacement = -1;
            Handler = nullptr;
        }

    private:
        static inline int _showCount = 0;
        static inline int _lastPlacement = -1;
    };
};

}  // namespace Ashgrove::InterstitialAds

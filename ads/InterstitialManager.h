#pragma once
// Interstitial pacing of the lobby and the end of a match. For now a stub: the lobby's idle
// countdown does not run, so stopping it only counts.
namespace Ashgrove::InterstitialAds {

class InterstitialManager {
public:
    class Lobby {
    public:
        static void StopTimer() { ++_stopCount; }
        static int StopCount() { return _stopCount; }

    private:
        static inline int _stopCount = 0;
    };
};

}  // namespace Ashgrove::InterstitialAds

#pragma once
// Stand-in for the social SDK (Facebook): initialise with a completion, activate the app, the
// advertiser-tracking flag. Every call is journalled; the initialisation completes on a later
// frame. Scripted by the "social" section of the platform file:
//
//   "social": {
//     "initDelaySeconds": 1.0,   // initialised this long after the request (default: next frame)
//     "neverInitialises": true,  // the completion never comes
//     "initialised": true        // already initialised when the game starts
//   }
#include <functional>

namespace platform::social {

class FB {
public:
    static constexpr const char* SectionName = "social";

    static bool IsInitialized();
    // `onInitComplete` runs once, on a later frame, when the SDK is up.
    static void Init(std::function<void()> onInitComplete);
    static void ActivateApp();
    static void SetAdvertiserTrackingEnabled(bool enabled);
    static bool AdvertiserTrackingEnabled();
    // Counters for tests.
    static int ActivateCount();
    static int InitCount();
    // Forgets all state and re-reads the section (tests).
    static void Reset();
};

}  // namespace platform::social

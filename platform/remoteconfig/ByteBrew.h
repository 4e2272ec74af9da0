#pragma once
// Stand-in for the A/B-testing SDK: initialise, refresh the remote values with a completion,
// value by key. Every answer comes through the main-thread queue on a later frame, never inside
// the call. Scripted by the "remoteConfig" section of the platform file:
//
//   "remoteConfig": {
//     "initDelaySeconds": 2.0,        // initialised this long after the request (default: next frame)
//     "neverReady": true,             // never initialises (refreshes wait for ever)
//     "refreshDelaySeconds": 0.5,     // the refresh completes this long after it was asked for
//     "neverCallBack": true,          // the refresh never completes
//     "values": {"IS_INTERVAL": "90"} // what the service holds once a refresh completed
//   }
//
// Delays count unscaled frame time. Without a section the SDK initialises on the next frame and
// its refreshes complete on the frame after, holding no values.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"

namespace platform {

// The SDK's scene object, made from the "ByteBrew" template; it keeps itself across scene loads.
class ByteBrew : public engine::Behaviour {
public:
    static constexpr const char* SectionName = "remoteConfig";

    void Awake() override;

    static void InitializeByteBrew();
    static bool IsByteBrewInitialized();
    // `callback` runs once when the refresh completes (after initialisation when asked before it).
    static void RemoteConfigsUpdated(std::function<void()> callback);
    // The value from the last completed refresh, else `defaultValue`.
    static std::string GetRemoteConfigForKey(const std::string& key, const std::string& defaultValue);

    // Forgets all state and drops answers still on their way (tests).
    static void Reset();
};

}  // namespace platform

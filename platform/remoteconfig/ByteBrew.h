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
//
// The same SDK is an analytics service: once initialised it takes custom events, progression
// events and ad reports, each journalled by the analytics journal under the service "ByteBrew"
// (call "ByteBrew.<operation>"). Before initialisation they are dropped, never queued.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"

namespace platform {

enum class ByteBrewProgressionTypes { Started = 0, Completed = 1, Failed = 2 };
enum class ByteBrewAdTypes { Interstitial = 0, Reward = 1 };
const char* ToString(ByteBrewProgressionTypes v);
const char* ToString(ByteBrewAdTypes v);

// A custom event's parameters: text by name, in insertion order; setting a name again replaces
// its value in place.
using ByteBrewParameters = nlohmann::ordered_map<std::string, std::string>;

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

    // --- analytics: journalled once initialised, dropped before. True when taken. ---
    // {"name"}
    static bool NewCustomEvent(const std::string& eventName);
    // {"name", "parameters": {...}}
    static bool NewCustomEvent(const std::string& eventName, const ByteBrewParameters& parameters);
    // {"type", "environment", "stage"}
    static bool NewProgressionEvent(ByteBrewProgressionTypes type, const std::string& environment,
                                    const std::string& stage);
    // {"type", "environment", "stage", "value"}
    static bool NewProgressionEvent(ByteBrewProgressionTypes type, const std::string& environment,
                                    const std::string& stage, const std::string& value);
    // {"adType", "location"}
    static bool TrackAdEvent(ByteBrewAdTypes adType, const std::string& location);

    // Forgets all state, drops answers still on their way and takes back the analytics readiness
    // it gave (tests).
    static void Reset();
};

}  // namespace platform

#pragma once
// Stand-in for the attribution SDK (Adjust): its scene component, its configuration and its
// start. Nothing leaves the machine; the start is journalled (without the app token or the
// secret, which are never written anywhere) and the SDK reports itself started on a later
// frame, from when on the analytics stand-in takes attribution events.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "platform/ads/AdRevenue.h"

namespace platform::attribution {

enum class AdjustLogLevel { Verbose = 1, Debug, Info, Warn, Error, Assert, Suppress };
enum class AdjustEnvironment { Sandbox, Production };
const char* Name(AdjustLogLevel level);
const char* Name(AdjustEnvironment environment);

struct AdjustAppSecret {
    int64_t secretId = 0;
    int64_t info1 = 0, info2 = 0, info3 = 0, info4 = 0;
    bool operator==(const AdjustAppSecret&) const = default;
};

class AdjustConfig {
public:
    AdjustConfig(std::string appToken, AdjustEnvironment environment, bool allowSuppressLogLevel = false);

    void setLogLevel(AdjustLogLevel level) { logLevel = level; }
    void setSendInBackground(bool value) { sendInBackground = value; }
    void setEventBufferingEnabled(bool value) { eventBufferingEnabled = value; }
    void setLaunchDeferredDeeplink(bool value) { launchDeferredDeeplink = value; }
    void setAppSecret(int64_t secretId, int64_t info1, int64_t info2, int64_t info3, int64_t info4) {
        appSecret = AdjustAppSecret{secretId, info1, info2, info3, info4};
    }

    std::string appToken;
    AdjustEnvironment environment;
    bool allowSuppressLogLevel;
    AdjustLogLevel logLevel = AdjustLogLevel::Info;
    bool sendInBackground = false;
    bool eventBufferingEnabled = false;
    bool launchDeferredDeeplink = true;
    std::optional<AdjustAppSecret> appSecret;
};

// An attribution event, made from the token the service issued for it.
class AdjustEvent {
public:
    explicit AdjustEvent(std::string token) : eventToken(std::move(token)) {}
    std::string eventToken;
};

// The SDK's component on its own scene object.
class Adjust : public engine::Behaviour {
public:
    bool startManually = true;
    std::string appToken;
    AdjustLogLevel logLevel = AdjustLogLevel::Info;
    AdjustEnvironment environment = AdjustEnvironment::Sandbox;
    bool eventBuffering = false;
    bool launchDeferredDeeplink = true;

    // Starts the SDK; it is up from the next frame on.
    static void start(const AdjustConfig& config);
    static bool IsStarted();
    // Events and ad-revenue records go to the attribution service of the analytics journal
    // ("TrackEvent" {"token"}, "trackAdRevenue" {...}); dropped until the SDK has started.
    // True when the service took it.
    static bool trackEvent(const AdjustEvent& event);
    static bool trackAdRevenue(const AdjustAdRevenue& record);
    // The configuration of the last start (tests).
    static const std::optional<AdjustConfig>& LastConfig();
    static void Reset();
};

}  // namespace platform::attribution

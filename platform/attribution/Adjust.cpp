/*
 * Holds the start state of the attribution SDK in one process-wide record and passes events and
 * revenue records on to the analytics side. A start stores and journals its configuration at once;
 * a deferred answer then sets the started flag and marks the analytics service ready. The track
 * calls do not look at that flag: they return what the analytics side returns.
 */
#include "platform/attribution/Adjust.h"

#include "engine/resources/ComponentRegistry.h"
#include "platform/StandIn.h"
#include "platform/analytics/AnalyticsPlatform.h"

namespace platform::attribution {

namespace {
struct State {
    bool started = false;
    std::optional<AdjustConfig> last;
};
State& S() {
    static State s;
    return s;
}
// Registers the component type during static initialisation; the variable exists to give that call
// a place to run.
const bool g_registered = engine::RegisterComponentType<Adjust>("platform::attribution::Adjust", "Adjust");
}  // namespace

const char* Name(AdjustLogLevel level) {
    switch (level) {
        case AdjustLogLevel::Verbose: return "Verbose";
        case AdjustLogLevel::Debug: return "Debug";
        case AdjustLogLevel::Info: return "Info";
        case AdjustLogLevel::Warn: return "Warn";
        case AdjustLogLevel::Error: return "Error";
        case AdjustLogLevel::Assert: return "Assert";
        case AdjustLogLevel::Suppress: return "Suppress";
    }
    // Reached for a value outside the enumerators, such as 0 cast to the type, since they start at
    // 1.
    return "Unknown";
}

const char* Name(AdjustEnvironment environment) {
    return environment == AdjustEnvironment::Production ? "Production" : "Sandbox";
}

AdjustConfig::AdjustConfig(std::string token, AdjustEnvironment env, bool allowSuppress)
    : appToken(std::move(token)), environment(env), allowSuppressLogLevel(allowSuppress) {}

void Adjust::start(const AdjustConfig& config) {
    // Stored before the answer is due, so LastConfig is filled while IsStarted is still false. A
    // second start overwrites it.
    S().last = config;
    SdkJournal().Record("Adjust", "start",
                        {{"environment", Name(config.environment)},
                         {"logLevel", Name(config.logLevel)},
                         {"sendInBackground", config.sendInBackground},
                         {"eventBuffering", config.eventBufferingEnabled},
                         {"launchDeferredDeeplink", config.launchDeferredDeeplink},
                         {"hasAppToken", !config.appToken.empty()},
                         {"hasAppSecret", config.appSecret.has_value()}});
    AnswerLater(0, [] {
        S().started = true;
        analytics::SetReady(analytics::Service::Adjust, true);
        SdkJournal().Record("Adjust", "started");
    });
}

bool Adjust::IsStarted() { return S().started; }
bool Adjust::trackEvent(const AdjustEvent& event) { return analytics::Adjust::TrackEvent(event.eventToken); }
bool Adjust::trackAdRevenue(const AdjustAdRevenue& record) { return AdjustAdRevenue::trackAdRevenue(record); }
const std::optional<AdjustConfig>& Adjust::LastConfig() { return S().last; }
// Assigns over the one static object, so a reference taken from LastConfig stays valid and then
// reads as empty.
void Adjust::Reset() { S() = State{}; }

}  // namespace platform::attribution

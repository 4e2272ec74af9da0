/*
 * Imitates a remote-configuration SDK whose answers are polled for on the main-thread queue.
 * Initialisation reads the script once, waits out its delay, opens the analytics side and then
 * starts the refreshes that were asked for too early. A refresh waits out its own delay, copies
 * the scripted values into the fetched ones and calls back; lookups read the fetched ones. All of
 * it shares one static state, whose generation number lets a reset cancel answers still in the
 * queue. The event calls bypass that state and go straight to the analytics send.
 */
#include "platform/remoteconfig/ByteBrew.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/runtime/PlatformConfig.h"
#include "platform/analytics/AnalyticsPlatform.h"

namespace platform {

namespace {

// The platform file's section in typed form. The defaults describe an SDK that answers without
// added delay and holds no values.
struct Script {
    double initDelay = 0;
    bool neverReady = false;
    double refreshDelay = 0;
    bool neverCallBack = false;
    std::map<std::string, std::string> values;
};

struct State {
    int generation = 0;  // answers of an earlier generation are dropped
    bool initRequested = false;
    bool initialized = false;
    Script script;
    // Refresh callbacks asked for before initialisation, in call order; they are started when it
    // completes.
    std::vector<std::function<void()>> waitingForInit;
    // Kept apart from script.values so that a lookup before the first completed refresh still
    // gives the default.
    std::map<std::string, std::string> fetched;
};
State& S() {
    static State s;
    return s;
}

void Note(const std::string& line) { engine::Debug::Log("[ByteBrew stand-in] " + line); }

// Lookups return text, so values of other kinds are converted: 90 becomes "90" and true becomes
// "true". A string is taken as it is, because dump would add quotes; null, arrays and objects are
// written as JSON.
std::string ValueText(const nlohmann::ordered_json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number_integer()) return engine::ToString(v.get<int64_t>());
    if (v.is_number_float()) return engine::ToString(v.get<double>());
    return v.dump();
}

Script ReadScript() {
    Script s;
    const auto& section = engine::PlatformConfig::Section(ByteBrew::SectionName);
    if (!section.is_object()) return s;
    for (auto it = section.begin(); it != section.end(); ++it) {
        const std::string& k = it.key();
        const auto& v = it.value();
        if (k == "initDelaySeconds" && v.is_number()) s.initDelay = v.get<double>();
        else if (k == "neverReady" && v.is_boolean()) s.neverReady = v.get<bool>();
        else if (k == "refreshDelaySeconds" && v.is_number()) s.refreshDelay = v.get<double>();
        else if (k == "neverCallBack" && v.is_boolean()) s.neverCallBack = v.get<bool>();
        else if (k == "values" && v.is_object()) {
            for (auto e = v.begin(); e != v.end(); ++e) s.values[e.key()] = ValueText(e.value());
        } else if (k.rfind("_", 0) != 0 && k.rfind("//", 0) != 0) {
            // A known key of the wrong kind also ends up here: "neverReady": 1 is a number, so it
            // is reported and the default false stays. Keys starting with "_" or "//" are skipped
            // silently, which leaves room for notes in the section.
            engine::Debug::LogWarning(std::string("Platform file: ") + ByteBrew::SectionName + "." + k +
                                      " is unknown or of the wrong kind and is ignored");
        }
    }
    return s;
}

// Runs `fn` in the first frame at least `delay` unscaled seconds from now (always a later frame).
struct Poll {
    // An absolute point in unscaled time, not a remaining delay.
    double due;
    int generation;
    // Shared, because the poll is copied each time it posts itself again; the copies then use one
    // callback instead of duplicating what it captured.
    std::shared_ptr<std::function<void()>> fn;
    void operator()() const {
        // After a reset the numbers differ, so the poll ends here without running its callback or
        // posting itself again.
        if (generation != S().generation) return;
        // Asked for at 10.0 with a delay of 0.5, due is 10.5: a frame at 10.4 posts again and one
        // at 10.5 runs the callback. The small margin keeps rounding in the sums from costing an
        // extra frame.
        if (engine::Time::unscaledTimeAsDouble() + 1e-9 >= due)
            (*fn)();
        else
            engine::MainThread::Post(*this);
    }
};
void Schedule(double delay, std::function<void()> fn) {
    // A negative delay counts as zero. The current generation is stamped in here, which ties the
    // answer to the state that asked for it.
    Poll poll{engine::Time::unscaledTimeAsDouble() + (delay > 0 ? delay : 0), S().generation,
              std::make_shared<std::function<void()>>(std::move(fn))};
    engine::MainThread::Post(poll);
}

// Expects initialisation to be complete: both callers make sure of it, and the script it uses is
// read during initialisation.
void StartRefresh(std::function<void()> callback) {
    if (S().script.neverCallBack) {
        Note("RemoteConfigsUpdated: scripted never to call back");
        return;
    }
    Schedule(S().script.refreshDelay, [callback = std::move(callback)] {
        // Replaces the whole set before the callback runs, so the callback can already look up the
        // new values.
        S().fetched = S().script.values;
        Note("RemoteConfigsUpdated completed (" + std::to_string(S().fetched.size()) + " values)");
        if (callback) callback();
    });
}

const bool g_registered = [] {
    engine::PlatformConfig::RegisterSection(ByteBrew::SectionName);
    return engine::RegisterComponentType<ByteBrew>("platform::ByteBrew", "ByteBrew");
}();

}  // namespace

void ByteBrew::Awake() {
    if (gameObject()) engine::GameObject::DontDestroyOnLoad(gameObject());
}

void ByteBrew::InitializeByteBrew() {
    State& s = S();
    if (s.initRequested) {
        Note("InitializeByteBrew (already requested)");
        return;
    }
    // Set before the neverReady check, so a repeated call is reported as already requested even
    // when initialisation will not complete.
    s.initRequested = true;
    // The script is read once per initialisation; changes to the section go unseen until a Reset
    // and a new request.
    s.script = ReadScript();
    if (s.script.neverReady) {
        Note("InitializeByteBrew (scripted never to be ready)");
        return;
    }
    Note("InitializeByteBrew");
    Schedule(s.script.initDelay, [] {
        State& st = S();
        st.initialized = true;
        // The analytics side of the SDK takes events from here on.
        analytics::SetReady(analytics::Service::ByteBrew, true);
        Note("initialised");
        // The list is moved out so that the loop works on its own copy, and cleared because a
        // moved-from vector has no guaranteed content. With an init delay of 2.0 and a refresh
        // delay of 0.5, a refresh asked for at the start completes at about 2.5 seconds.
        auto waiting = std::move(st.waitingForInit);
        st.waitingForInit.clear();
        for (auto& refresh : waiting) StartRefresh(std::move(refresh));
    });
}

bool ByteBrew::IsByteBrewInitialized() { return S().initialized; }

void ByteBrew::RemoteConfigsUpdated(std::function<void()> callback) {
    State& s = S();
    if (!s.initialized) {
        Note("RemoteConfigsUpdated (waits for initialisation)");
        s.waitingForInit.push_back(std::move(callback));
        return;
    }
    Note("RemoteConfigsUpdated");
    StartRefresh(std::move(callback));
}

std::string ByteBrew::GetRemoteConfigForKey(const std::string& key, const std::string& defaultValue) {
    const auto& fetched = S().fetched;
    auto it = fetched.find(key);
    // Presence decides, not content: a key fetched with an empty value returns that empty text,
    // not the default.
    const bool known = it != fetched.end();
    Note("GetRemoteConfigForKey " + key + (known ? " -> " + it->second : " -> (default)"));
    return known ? it->second : defaultValue;
}

const char* ToString(ByteBrewProgressionTypes v) {
    switch (v) {
        case ByteBrewProgressionTypes::Started:
            return "Started";
        case ByteBrewProgressionTypes::Completed:
            return "Completed";
        case ByteBrewProgressionTypes::Failed:
            return "Failed";
    }
    return "Unknown";
}

const char* ToString(ByteBrewAdTypes v) {
    switch (v) {
        case ByteBrewAdTypes::Interstitial:
            return "Interstitial";
        case ByteBrewAdTypes::Reward:
            return "Reward";
    }
    return "Unknown";
}

namespace {
// The common path of the event calls, which puts them under one service. It does not test the
// initialized flag; the result is whatever the analytics send reports.
bool SendAnalytics(std::string_view call, nlohmann::ordered_json params) {
    return analytics::Send(analytics::Service::ByteBrew, call, std::move(params));
}
}  // namespace

bool ByteBrew::NewCustomEvent(const std::string& eventName) {
    return SendAnalytics("ByteBrew.NewCustomEvent", {{"name", eventName}});
}

bool ByteBrew::NewCustomEvent(const std::string& eventName, const ByteBrewParameters& parameters) {
    nlohmann::ordered_json dict = nlohmann::ordered_json::object();
    for (const auto& [name, value] : parameters) dict[name] = value;
    return SendAnalytics("ByteBrew.NewCustomEvent", {{"name", eventName}, {"parameters", std::move(dict)}});
}

bool ByteBrew::NewProgressionEvent(ByteBrewProgressionTypes type, const std::string& environment,
                                   const std::string& stage) {
    return SendAnalytics("ByteBrew.NewProgressionEvent",
                         {{"type", ToString(type)}, {"environment", environment}, {"stage", stage}});
}

// The "value" key is written even when the text is empty, whereas the overload without a value
// leaves the key out.
bool ByteBrew::NewProgressionEvent(ByteBrewProgressionTypes type, const std::string& environment,
                                   const std::string& stage, const std::string& value) {
    return SendAnalytics("ByteBrew.NewProgressionEvent",
                         {{"type", ToString(type)}, {"environment", environment}, {"stage", stage}, {"value", value}});
}

bool ByteBrew::TrackAdEvent(ByteBrewAdTypes adType, const std::string& location) {
    return SendAnalytics("ByteBrew.TrackAdEvent", {{"adType", ToString(adType)}, {"location", location}});
}

void ByteBrew::Reset() {
    State& s = S();
    // Only undo the readiness this stand-in gave; a test may have set it by hand.
    if (s.initialized) analytics::SetReady(analytics::Service::ByteBrew, false);
    // Taken before the state is overwritten, since a fresh State starts at generation 0 and polls
    // queued under that number would match again. From generation 0 the reset leads to 1, so those
    // polls stop at their next turn.
    const int next = s.generation + 1;
    s = State{};
    s.generation = next;
}

}  // namespace platform

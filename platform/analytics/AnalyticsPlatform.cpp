/*
 * Lets analytics events through only for services marked ready and writes the accepted ones to one
 * shared journal. The event functions turn their arguments into JSON and pass it to Send, which
 * checks the flag and records. Set-up calls such as Initialize write to the journal directly, so
 * they appear even before the service is ready. GameAnalytics timers add a map behind a mutex,
 * which the timer calls change only after Send has accepted them, so readiness has to come before
 * the first StartTimer.
 */
#include "platform/analytics/AnalyticsPlatform.h"

#include <array>
#include <atomic>
#include <cmath>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "engine/core/Time.h"

namespace platform::analytics {

namespace {
// One flag per service, indexed by the enum value and false at start. A new service needs
// kServiceCount raised too, or Index rejects it.
std::array<std::atomic<bool>, kServiceCount> g_ready{};

// Guards the array against numbers cast to the enum: 3 gives 3, while 4 or -1 gives -1, which
// SetReady ignores and IsReady answers with false.
int Index(Service s) {
    const int i = static_cast<int>(s);
    return (i >= 0 && i < kServiceCount) ? i : -1;
}
}  // namespace

// This text goes into the journal as the service name, so changing it changes what readers of the
// file see.
const char* ServiceName(Service s) {
    switch (s) {
        case Service::GameAnalytics:
            return "GameAnalytics";
        case Service::Firebase:
            return "Firebase";
        case Service::Adjust:
            return "Adjust";
        case Service::ByteBrew:
            return "ByteBrew";
    }
    return "Unknown";
}

// Built on the first call; the language makes that first construction safe when several threads
// arrive together.
Journal& AnalyticsJournal() {
    static Journal journal(kJournalFileName, "analytics");
    return journal;
}

void SetReady(Service s, bool ready) {
    if (const int i = Index(s); i >= 0) g_ready[i].store(ready);
}

bool IsReady(Service s) {
    const int i = Index(s);
    return i >= 0 && g_ready[i].load();
}

// Timers go as well, so a key started before the reset answers 0 when stopped later instead of a
// time that spans the reset.
void ResetReadiness() {
    for (auto& r : g_ready) r.store(false);
    GameAnalytics::ResetTimers();
}

// The result tells the caller whether the event was taken; the timer functions rely on it to leave
// their map alone when it was not.
bool Send(Service s, std::string_view call, nlohmann::ordered_json params) {
    if (!IsReady(s)) return false;
    AnalyticsJournal().Record(ServiceName(s), call, std::move(params));
    return true;
}

namespace GameAnalytics {
void UseBuildFromApplicationSettings(const std::string& build) {
    AnalyticsJournal().Record("GameAnalytics", "UseBuildFromApplicationSettings", {{"build", build}});
}
void Initialize() {
    AnalyticsJournal().Record("GameAnalytics", "Initialize");
    // Raised after the journal line, so on this thread the Initialize entry stands ahead of the
    // events it lets through.
    SetReady(Service::GameAnalytics, true);
}
void SubscribeAdImpressions() { AnalyticsJournal().Record("GameAnalytics", "SubscribeAdImpressions"); }
void SetCustomDimension01(const std::string& value) {
    AnalyticsJournal().Record("GameAnalytics", "SetCustomDimension01", {{"value", value}});
}

// The ToString texts become journal values. "Undefined" is left for numbers that match no
// enumerator, and the switches have no default, so a compiler can warn about a new enumerator
// without a case.
const char* ToString(ProgressionStatus v) {
    switch (v) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    return "Undefined";
}
const char* ToString(AdAction v) {
    switch (v) {
        case AdAction::Clicked:
            return "Clicked";
        case AdAction::Show:
            return "Show";
        case AdAction::FailedShow:
            return "FailedShow";
        case AdAction::RewardReceived:
            return "RewardReceived";
        case AdAction::Loaded:
            return "Loaded";
    }
    return "Undefined";
}
const char* ToString(AdType v) {
    switch (v) {
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::RewardedVideo:
            return "RewardedVideo";
        case AdType::Banner:
            return "Banner";
    }
    return "Undefined";
}
const char* ToString(AdError v) {
    switch (v) {
        case AdError::Unknown:
            return "Unknown";
        case AdError::Offline:
            return "Offline";
        case AdError::NoFill:
            return "NoFill";
        case AdError::InternalError:
            return "InternalError";
        case AdError::InvalidRequest:
            return "InvalidRequest";
        case AdError::UnableToPrecache:
            return "UnableToPrecache";
    }
    return "Undefined";
}
const char* ToString(ResourceFlowType v) {
    switch (v) {
        case ResourceFlowType::Source:
            return "Source";
        case ResourceFlowType::Sink:
            return "Sink";
    }
    return "Undefined";
}

namespace {
using Json = nlohmann::ordered_json;

// Builds the shared event for the one-, two- and three-part overloads. Parts are pointers to the
// callers' arguments, which live until the call returns, so no string is copied for the list.
// Parts "world1" and "level2" with score 50 give status, progression01, progression02, score, in
// that order, because ordered_json keeps insertion order.
void Progression(ProgressionStatus status, std::initializer_list<const std::string*> parts,
                 std::optional<int32_t> score) {
    Json params{{"status", ToString(status)}};
    // Three keys set the limit: a fourth part would index past the array.
    const char* keys[] = {"progression01", "progression02", "progression03"};
    size_t i = 0;
    for (const std::string* part : parts) params[keys[i++]] = *part;
    // Tests for presence, not value, so a score of 0 is written and a missing one leaves no key.
    if (score) params["score"] = *score;
    Send(Service::GameAnalytics, "NewProgressionEvent", std::move(params));
}

// Holds the fields common to the NewAdEvent overloads; two of them append their own key
// afterwards, so it comes last in the entry.
Json AdParams(AdAction action, AdType type, const std::string& adSdkName, const std::string& adPlacement) {
    return Json{{"adAction", ToString(action)},
                {"adType", ToString(type)},
                {"adSdkName", adSdkName},
                {"adPlacement", adPlacement}};
}

// Time counted is banked, plus now minus startedAt while running. Started at 10 s, paused at 12.5,
// resumed at 20 and stopped at 21, a timer gives 2.5 + 1 = 3.5 s, or 3500 ms. While paused,
// startedAt is stale and must not be used.
struct Timer {
    double startedAt = 0;  // seconds of real time, of the current running stretch
    double banked = 0;     // seconds counted before the last pause
    bool paused = false;
};
// Guards g_timers. The timer functions take it after Send returns, so it is not held during the
// journal write.
std::mutex g_timerMutex;
std::unordered_map<std::string, Timer> g_timers;

double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }
}  // namespace

void NewProgressionEvent(ProgressionStatus status, const std::string& p1) { Progression(status, {&p1}, {}); }
void NewProgressionEvent(ProgressionStatus status, const std::string& p1, int32_t score) {
    Progression(status, {&p1}, score);
}
void NewProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2) {
    Progression(status, {&p1, &p2}, {});
}
void NewProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2, int32_t score) {
    Progression(status, {&p1, &p2}, score);
}
void NewProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                         const std::string& p3) {
    Progression(status, {&p1, &p2, &p3}, {});
}
void NewProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                         const std::string& p3, int32_t score) {
    Progression(status, {&p1, &p2, &p3}, score);
}

void NewAdEvent(AdAction action, AdType type, const std::string& adSdkName, const std::string& adPlacement) {
    Send(Service::GameAnalytics, "NewAdEvent", AdParams(action, type, adSdkName, adPlacement));
}
void NewAdEvent(AdAction action, AdType type, const std::string& adSdkName, const std::string& adPlacement,
                AdError error) {
    Json params = AdParams(action, type, adSdkName, adPlacement);
    params["adError"] = ToString(error);
    Send(Service::GameAnalytics, "NewAdEvent", std::move(params));
}
// A plain integer as fifth argument lands here, since a scoped enum such as AdError takes no
// implicit conversion from a number.
void NewAdEvent(AdAction action, AdType type, const std::string& adSdkName, const std::string& adPlacement,
                int64_t duration) {
    Json params = AdParams(action, type, adSdkName, adPlacement);
    params["duration"] = duration;
    Send(Service::GameAnalytics, "NewAdEvent", std::move(params));
}

void NewDesignEvent(const std::string& eventId) { Send(Service::GameAnalytics, "NewDesignEvent", {{"eventId", eventId}}); }
// The JSON stores a double, so 0.1f is recorded as the widened float, slightly off 0.1. The amount
// in NewResourceEvent is widened the same way.
void NewDesignEvent(const std::string& eventId, float value) {
    Send(Service::GameAnalytics, "NewDesignEvent", {{"eventId", eventId}, {"value", value}});
}

void NewResourceEvent(ResourceFlowType flow, const std::string& currency, float amount, const std::string& itemType,
                      const std::string& itemId) {
    Send(Service::GameAnalytics, "NewResourceEvent",
         {{"flow", ToString(flow)}, {"currency", currency}, {"amount", amount}, {"itemType", itemType}, {"itemId", itemId}});
}

void StartTimer(const std::string& key) {
    if (!Send(Service::GameAnalytics, "StartTimer", {{"key", key}})) return;
    std::lock_guard lock(g_timerMutex);
    // Replaces an existing entry whole, so a restart also discards banked time and a pause.
    g_timers[key] = Timer{Now(), 0, false};
}
void PauseTimer(const std::string& key) {
    if (!Send(Service::GameAnalytics, "PauseTimer", {{"key", key}})) return;
    std::lock_guard lock(g_timerMutex);
    auto it = g_timers.find(key);
    // A second pause must not bank again: started at 10 and paused at 12 banks 2 s, and another
    // pause at 15 would add 5 more. The call is journalled even so.
    if (it == g_timers.end() || it->second.paused) return;
    it->second.banked += Now() - it->second.startedAt;
    it->second.paused = true;
}
void ResumeTimer(const std::string& key) {
    if (!Send(Service::GameAnalytics, "ResumeTimer", {{"key", key}})) return;
    std::lock_guard lock(g_timerMutex);
    auto it = g_timers.find(key);
    // Resuming a running timer would move startedAt forward and lose the current stretch: started
    // at 10, a resume at 13 would drop 3 s.
    if (it == g_timers.end() || !it->second.paused) return;
    it->second.startedAt = Now();
    it->second.paused = false;
}
// While the service is not ready this answers 0 but keeps the timer, so a stop after it becomes
// ready still returns the whole time. Once stopped, the key is gone and another stop gives 0.
int64_t StopTimer(const std::string& key) {
    if (!Send(Service::GameAnalytics, "StopTimer", {{"key", key}})) return 0;
    std::lock_guard lock(g_timerMutex);
    auto it = g_timers.find(key);
    if (it == g_timers.end()) return 0;
    double seconds = it->second.banked;
    if (!it->second.paused) seconds += Now() - it->second.startedAt;
    g_timers.erase(it);
    // Rounds to the nearest millisecond instead of cutting off: 1.2346 s gives 1235.
    return seconds > 0 ? static_cast<int64_t>(std::llround(seconds * 1000.0)) : 0;
}
// Works whether or not the service is ready, and leaves no journal line.
void ResetTimers() {
    std::lock_guard lock(g_timerMutex);
    g_timers.clear();
}
}  // namespace GameAnalytics

namespace Adjust {
// Passes on the answer from Send: false means the token was dropped and nothing was journalled.
bool TrackEvent(const std::string& token) { return Send(Service::Adjust, "TrackEvent", {{"token", token}}); }
}  // namespace Adjust

}  // namespace platform::analytics

#pragma once
// Stand-in for the analytics services the game reports to (GameAnalytics, Firebase Analytics,
// the Adjust attribution service, ByteBrew). Nothing leaves the machine: every call that reaches
// a service is written to the analytics journal, "analytics.jsonl" in the data folder.
//
// A service takes events only once it is ready. Start-up marks each one ready when it has
// started it (Firebase after its dependency check, which may answer on a worker thread, so the
// flags are atomic); GameAnalytics becomes ready through its Initialize. An event for a service
// that is not ready is dropped, never queued.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Journal.h"

namespace platform::analytics {

enum class Service { GameAnalytics = 0, Firebase = 1, Adjust = 2, ByteBrew = 3 };
inline constexpr int kServiceCount = 4;
const char* ServiceName(Service s);

// The analytics journal file, in the data folder.
inline constexpr const char* kJournalFileName = "analytics.jsonl";

Journal& AnalyticsJournal();

void SetReady(Service s, bool ready);
bool IsReady(Service s);
// Every service back to not ready (tests, or a restart of the host).
void ResetReadiness();

// Hands one event to a service: journalled when the service is ready, dropped otherwise.
// True when it was taken.
bool Send(Service s, std::string_view call, nlohmann::ordered_json params = nlohmann::ordered_json::object());

// One parameter of a Firebase event: a name and a text, 64-bit whole number or double.
struct FirebaseParameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;

    FirebaseParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    FirebaseParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
    FirebaseParameter(std::string n, double v) : name(std::move(n)), value(v) {}
};

// GameAnalytics. The controls the analytics facade makes itself (build, Initialize, ad
// impressions, custom dimension) are journalled whether or not the service is ready yet; the
// events and timers are dropped while it is not.
namespace GameAnalytics {
void UseBuildFromApplicationSettings(const std::string& build);
// Starts the service: it is ready from here on.
void Initialize();
void SubscribeAdImpressions();
void SetCustomDimension01(const std::string& value);

enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Clicked, Show, FailedShow, RewardReceived, Loaded };
enum class AdType { Interstitial, RewardedVideo, Banner };
enum class AdError { Unknown, Offline, NoFill, InternalError, InvalidRequest, UnableToPrecache };
enum class ResourceFlowType { Source, Sink };
const char* ToString(ProgressionStatus v);
const char* ToString(AdAction v);
const char* ToString(AdType v);
const char* ToString(AdError v);
const char* ToString(ResourceFlowType v);

// Journalled as "NewProgressionEvent" {"status", "progression01"[, "progression02"[, "progression03"]][, "score"]}.
void NewProgressionEvent(ProgressionStatus status, const std::string& progression01);
void NewProgressionEvent(ProgressionStatus status, const std::string& progression01, int32_t score);
void NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                         const std::string& progression02);
void NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                         const std::string& progression02, int32_t score);
void NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                         const std::string& progression02, const std::string& progression03);
void NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                         const std::string& progression02, const std::string& progression03, int32_t score);

// Journalled as "NewAdEvent" {"adAction", "adType", "adSdkName", "adPlacement"[, "adError" | "duration"]}.
void NewAdEvent(AdAction action, AdType type, const std::string& adSdkName, const std::string& adPlacement);
void NewAdEvent(AdAction action, AdType type, const std::string& adSdkName, const std::string& adPlacement,
                AdError error);
void NewAdEvent(AdAction action, AdType type, const std::string& adSdkName, const std::string& adPlacement,
                int64_t duration);

// Journalled as "NewDesignEvent" {"eventId"[, "value"]}.
void NewDesignEvent(const std::string& eventId);
void NewDesignEvent(const std::string& eventId, float value);

// Journalled as "NewResourceEvent" {"flow", "currency", "amount", "itemType", "itemId"}.
void NewResourceEvent(ResourceFlowType flow, const std::string& currency, float amount, const std::string& itemType,
                      const std::string& itemId);

// Timers by key, in milliseconds of the engine's real time. Starting a key again restarts it;
// a paused timer does not count until it is resumed. StopTimer ends the timer and answers its
// time, 0 for a key that is not running (or while the service is not ready).
void StartTimer(const std::string& key);
void PauseTimer(const std::string& key);
void ResumeTimer(const std::string& key);
int64_t StopTimer(const std::string& key);
// Forgets every timer (tests, or a restart of the host; ResetReadiness does it too).
void ResetTimers();
}  // namespace GameAnalytics

namespace Adjust {
// An attribution event by its token; dropped while the service is not started.
bool TrackEvent(const std::string& token);
}  // namespace Adjust

}  // namespace platform::analytics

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

// The GameAnalytics calls the analytics facade makes itself. These SDK controls are journalled
// whether or not the service is ready yet.
namespace GameAnalytics {
void UseBuildFromApplicationSettings(const std::string& build);
// Starts the service: it is ready from here on.
void Initialize();
void SubscribeAdImpressions();
void SetCustomDimension01(const std::string& value);
void PauseTimer(const std::string& key);
void ResumeTimer(const std::string& key);
}  // namespace GameAnalytics

namespace Adjust {
// An attribution event by its token; dropped while the service is not started.
bool TrackEvent(const std::string& token);
}  // namespace Adjust

}  // namespace platform::analytics

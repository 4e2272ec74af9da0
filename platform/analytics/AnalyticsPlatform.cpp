#include "platform/analytics/AnalyticsPlatform.h"

#include <array>
#include <atomic>

namespace platform::analytics {

namespace {
std::array<std::atomic<bool>, kServiceCount> g_ready{};

int Index(Service s) {
    const int i = static_cast<int>(s);
    return (i >= 0 && i < kServiceCount) ? i : -1;
}
}  // namespace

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

void ResetReadiness() {
    for (auto& r : g_ready) r.store(false);
}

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
    SetReady(Service::GameAnalytics, true);
}
void SubscribeAdImpressions() { AnalyticsJournal().Record("GameAnalytics", "SubscribeAdImpressions"); }
void SetCustomDimension01(const std::string& value) {
    AnalyticsJournal().Record("GameAnalytics", "SetCustomDimension01", {{"value", value}});
}
void PauseTimer(const std::string& key) { Send(Service::GameAnalytics, "PauseTimer", {{"key", key}}); }
void ResumeTimer(const std::string& key) { Send(Service::GameAnalytics, "ResumeTimer", {{"key", key}}); }
}  // namespace GameAnalytics

namespace Adjust {
bool TrackEvent(const std::string& token) { return Send(Service::Adjust, "TrackEvent", {{"token", token}}); }
}  // namespace Adjust

}  // namespace platform::analytics

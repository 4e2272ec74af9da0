/*
 * Copies the typed parameters into one ordered JSON object and hands it with the event name to the
 * shared analytics send.
 */
#include "platform/analytics/Firebase.h"

namespace platform::analytics::Firebase {

bool LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) {
    // Checked first, so no JSON is built for an event that would be dropped.
    if (!IsReady(Service::Firebase)) return false;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& p : parameters) {
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    }
    return Send(Service::Firebase, "LogEvent", {{"name", name}, {"parameters", std::move(params)}});
}

}  // namespace platform::analytics::Firebase

#pragma once
// Reading what reached Firebase and the attribution service from the analytics journal.
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace ashgrove_test {

struct FirebaseEvent {
    std::string name;
    nlohmann::ordered_json parameters;  // name -> value, in the order sent
};

inline std::vector<nlohmann::ordered_json> JournalLines(const std::filesystem::path& journal) {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(journal);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::ordered_json::parse(line, nullptr, false);
        if (!j.is_discarded()) out.push_back(std::move(j));
    }
    return out;
}

inline std::vector<FirebaseEvent> FirebaseEvents(const std::filesystem::path& journal) {
    std::vector<FirebaseEvent> out;
    for (const auto& j : JournalLines(journal))
        if (j.value("service", "") == "Firebase" && j.value("call", "") == "LogEvent")
            out.push_back({j["params"]["name"], j["params"]["parameters"]});
    return out;
}

// The events the handlers name themselves; every other name is a custom event.
inline bool IsBuiltInFirebaseEvent(const std::string& name) {
    static const std::set<std::string> names = {
        "ad_interstitial", "ad_rewarded",           "ad_banner",  "ad_native",
        "ad_impression",   "ad_impression_invalid", "level_start", "level_end",
        "earn_virtual_currency", "spend_virtual_currency", "notification"};
    return names.count(name) > 0;
}

// The custom events, by name.
inline std::vector<std::string> FirebaseCustomEvents(const std::filesystem::path& journal) {
    std::vector<std::string> out;
    for (const auto& e : FirebaseEvents(journal))
        if (!IsBuiltInFirebaseEvent(e.name)) out.push_back(e.name);
    return out;
}

// The ad event of a kind: "Interstitial", "Rewarded", "Banner", "NativeAd".
inline std::string FirebaseAdEvent(const std::string& kind) {
    static const std::map<std::string, std::string> events = {
        {"Interstitial", "ad_interstitial"}, {"Rewarded", "ad_rewarded"}, {"Banner", "ad_banner"},
        {"NativeAd", "ad_native"}};
    const auto it = events.find(kind);
    return it == events.end() ? std::string() : it->second;
}

// The delegator step an ad event's action reports: "show" -> "Show", "fail_load" -> "FailedToLoad".
inline std::string AdStepOf(const std::string& action) {
    static const std::map<std::string, std::string> steps = {
        {"load", "Load"},         {"fail_load", "FailedToLoad"},   {"loaded", "Loaded"},
        {"prompt", "Prompt"},     {"start", "Start"},              {"fail_start", "FailedToStart"},
        {"show", "Show"},         {"fail_show", "FailedToShow"},   {"complete", "Complete"},
        {"fail_complete", "FailedToComplete"}, {"click", "Click"}};
    const auto it = steps.find(action);
    return it == steps.end() ? action : it->second;
}

// The attribution events, by token.
inline std::vector<std::string> AdjustTokens(const std::filesystem::path& journal) {
    std::vector<std::string> out;
    for (const auto& j : JournalLines(journal))
        if (j.value("service", "") == "Adjust" && j.value("call", "") == "TrackEvent") out.push_back(j["params"]["token"]);
    return out;
}

}  // namespace ashgrove_test

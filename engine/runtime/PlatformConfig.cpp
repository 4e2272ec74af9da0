/*
 * Keeps one process-wide JSON object of platform settings and hands out const references into it.
 * Load clears the old state first, then reads, parses and checks, and stores only at the end, so a
 * failed load leaves an empty config. The list of known section names is separate state that
 * clearing leaves alone; Load uses it only to choose which keys to warn about, so a section has to
 * be registered before the load to avoid the warning.
 */
#include "engine/runtime/PlatformConfig.h"

#include <algorithm>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/JsonParse.h"

namespace engine {

namespace {
struct State {
    nlohmann::ordered_json config = nlohmann::ordered_json::object();
    std::string path;
    // The sections the stand-ins read; stand-ins may name more.
    std::vector<std::string> sections{"ads",    "consent", "appOpen", "analytics", "attribution", "social",
                                      "review", "haptics", "chat",    "init",      "web",         "seed"};
};
// Built on first use, so a call from another file's static initialiser finds it ready.
State& S() {
    static State s;
    return s;
}
}  // namespace

const nlohmann::ordered_json& PlatformConfig::Get() { return S().config; }

const nlohmann::ordered_json& PlatformConfig::Section(const std::string& key) {
    // A default-constructed JSON value is null; it is static so the returned reference outlives
    // the call.
    static const nlohmann::ordered_json none;
    auto it = S().config.find(key);
    return it == S().config.end() ? none : *it;
}

const std::string& PlatformConfig::path() { return S().path; }

void PlatformConfig::RegisterSection(const std::string& key) {
    auto& s = S().sections;
    if (std::find(s.begin(), s.end(), key) == s.end()) s.push_back(key);
}

void PlatformConfig::Set(nlohmann::ordered_json config) {
    S().config = config.is_object() ? std::move(config) : nlohmann::ordered_json::object();
}

void PlatformConfig::Clear() {
    S().config = nlohmann::ordered_json::object();
    S().path.clear();
}

bool PlatformConfig::Load(const std::string& path, std::string& error) {
    Clear();
    if (path.empty()) return true;
    std::string text;
    if (!ReadFile(path, text)) {
        error = "cannot read the platform file " + path;
        return false;
    }
    nlohmann::ordered_json j;
    if (std::string why; !TryParseJson(text, j, &why)) {
        error = "the platform file " + path + " is not valid JSON: " + why;
        return false;
    }
    if (!j.is_object()) {
        error = "the platform file " + path + " must hold a JSON object";
        return false;
    }
    const auto& known = S().sections;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        // A search limited to position 0 is a prefix test, so "_note" and "//ads" are both
        // skipped.
        if (k.rfind("_", 0) == 0 || k.rfind("//", 0) == 0) continue;
        if (std::find(known.begin(), known.end(), k) == known.end())
            Debug::LogWarning("Platform file " + path + ": unknown section '" + k + "' is ignored");
    }
    S().config = std::move(j);
    // The path is set only on success, so it is empty after a failed load.
    S().path = path;
    return true;
}

}  // namespace engine

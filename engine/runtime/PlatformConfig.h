#pragma once
// The platform behaviour file given with --platform: one JSON object whose top-level sections
// script the SDK stand-ins (ads that fail, consent that is declined, late initialisation, ...).
// The host reads and checks it at start-up; each stand-in reads its own section through Get().
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class PlatformConfig {
public:
    // The parsed file; an empty object when none was given.
    static const nlohmann::ordered_json& Get();
    // One section, or null when the file does not have it.
    static const nlohmann::ordered_json& Section(const std::string& key);
    static const std::string& path();

    // Reads and checks the file: false with a one-line `error` when it is missing or not a JSON
    // object. Unknown top-level keys are logged as warnings. An empty path clears the config.
    static bool Load(const std::string& path, std::string& error);
    // Stand-ins that read a section of their own name it here (top-level keys starting with "_"
    // or "//" are comments and always allowed).
    static void RegisterSection(const std::string& key);
    static void Set(nlohmann::ordered_json config);  // tests
    static void Clear();
};

}  // namespace engine

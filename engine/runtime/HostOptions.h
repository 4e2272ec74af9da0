#pragma once
// Command line of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct HostOptions {
    bool headless = false;
    bool help = false;
    std::optional<long long> frames;
    double dt = 1.0 / 60.0;
    std::optional<uint32_t> seed;
    std::optional<std::string> now;  // "yyyy/MM/dd HH:mm:ss"
    std::string dataDir;
    std::string platformFile;
    std::string scriptFile;
    bool autoplay = false;
};

// Parses argv. On failure returns false and sets `error` to a one-line message.
bool ParseHostOptions(const std::vector<std::string>& args, HostOptions& out, std::string& error);
std::string HostUsage();

}  // namespace engine

#pragma once
// The call journal every platform stand-in keeps: one JSON line per call in a file of the data
// folder, and one info line in the engine log. Lines are appended as the calls happen, so a run
// that stops half-way still leaves every call before it.

#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform {

class Journal {
public:
    // Past this size the file moves to its name + ".1" (replacing an older one) and a new one begins.
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

    // fileName lies in the data folder (looked up at every write, so a switch of the folder
    // takes effect at once); tag names the journal in its log lines.
    Journal(std::string fileName, std::string tag);

    // Appends {"frame": n, "time": "yyyy/MM/dd HH:mm:ss", "service": ..., "call": ..., "params": {...}}
    // and logs "[Journal.<tag>] <service> <call> <params>". A write that fails is logged as a
    // warning once per journal and otherwise ignored: the journal never fails its caller.
    void Record(std::string_view service, std::string_view call,
                nlohmann::ordered_json params = nlohmann::ordered_json::object());

    // The file in the current data folder.
    std::string FilePath() const;
    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
    std::string tag_;
    std::mutex mutex_;
    bool warned_ = false;
};

}  // namespace platform

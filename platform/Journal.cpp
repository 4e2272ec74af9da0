/*
 * Writes each recorded call as one JSON line to a file and as one line to the engine log. Record
 * builds the line, then rotates and appends under the mutex, which covers both the file and
 * warned_. The path is worked out and the file opened anew for each line, so no open handle
 * outlives a call.
 */
#include "platform/Journal.h"

#include <fstream>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace platform {

Journal::Journal(std::string fileName, std::string tag) : fileName_(std::move(fileName)), tag_(std::move(tag)) {}

std::string Journal::FilePath() const { return engine::JoinPath(engine::Paths::PersistentDataPath(), fileName_); }

void Journal::Record(std::string_view service, std::string_view call, nlohmann::ordered_json params) {
    // A caller may pass an explicit null; an empty object keeps "params" an object for whoever
    // reads the file.
    if (params.is_null()) params = nlohmann::ordered_json::object();
    nlohmann::ordered_json line;
    line["frame"] = engine::Time::frameCount();
    line["time"] = engine::Clock::Now().ToString(engine::kStoredDateFormat);
    line["service"] = std::string(service);
    line["call"] = std::string(call);
    line["params"] = std::move(params);
    // Texts from callers may hold any bytes; never let one make the line unwritable.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);

    {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::string path = FilePath();
        engine::IgnoreFileSizeSignal();
        // Rotation has to come before the stream opens, or the line would go to the file being
        // moved away.
        engine::RotateFile(path, kMaxFileBytes);
        std::ofstream out(path, std::ios::app | std::ios::binary);
        if (out) out << text << '\n';
        if (!out && !warned_) {
            warned_ = true;
            engine::Debug::LogWarning("[Journal." + tag_ + "] cannot write " + FilePath());
        }
    }
    // params was moved into line above, so its content is read back from there.
    engine::Debug::Log("[Journal." + tag_ + "] " + std::string(service) + " " + std::string(call) + " " +
                       line["params"].dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace platform

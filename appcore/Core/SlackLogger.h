#pragma once
// The development error reporter: in development builds each new error or exception of the log
// reaches the developers' chat channel as a main message (app, version, the developer mentioned,
// the error text), a thread reply (device data and call stack) and a screenshot in that thread.
// One routine per report on the app object; nothing is queued or retried, and a stack trace is
// reported once per process. Release builds never post.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Routine.h"

namespace Korvane::Core {

class SlackLogger {
public:
    static constexpr const char* PATH_POST_MESSAGE = "/api/chat.postMessage";
    static constexpr const char* PATH_FILES_UPLOAD = "/api/files.upload";
    static constexpr const char* SCREENSHOT_FILE = "screen_shot.png";
    static constexpr double SCREENSHOT_SETTLE_SECONDS = 2.0;

    // Gathers the device attachments once.
    static void Init();
    // From the app's log hook, error and exception lines only.
    static void Send(const std::string& condition, const std::string& stackTrace);

    static bool IsInited();
    static void SetIsInited(bool value);
    static std::string SlackChannelId();
    static std::string SlackUserId();

    // {"color", "title", "text"} in this order.
    static nlohmann::ordered_json Attachment(const std::string& color, const std::string& title,
                                             const std::string& text);
    static const std::vector<nlohmann::ordered_json>& AdditionalDatas();
    // The text hash of a stack trace, as kept in the reported list.
    static int HashOf(const std::string& stackTrace);
    static const std::vector<int>& ReportedHashes();

    // Calls of Init and Send since the last reset (tests).
    static int InitCount();
    static int SendCount();
    // Back to process-start state (tests): the counts, IsInited, the gathered attachments, the
    // reported hashes, and the chat service stand-in's memory.
    static void ResetStatics();
    static void ResetCounts() { ResetStatics(); }

private:
    static engine::Routine Co_Report(std::string condition, std::string stackTrace);
};

}  // namespace Korvane::Core

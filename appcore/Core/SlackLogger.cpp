/*
 * Turns a logged error into up to three chat posts. Send takes the stack trace, moves to the main
 * thread, drops traces already reported and starts Co_Report on the app object. Co_Report sends
 * its posts strictly one after another, because the reply and the screenshot need the ts from the
 * main message's answer, and a failed post ends the report. The reported hashes and device
 * attachments live in file-level variables without a lock, which is why Send touches them only
 * after the thread change.
 */
#include "appcore/Core/SlackLogger.h"
#include "engine/core/JsonParse.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <cxxabi.h>
#include <execinfo.h>

#include <SDL.h>

#include "appcore/BuildTools/BuildSetting.h"
#include "appcore/Core/App.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/SystemInfo.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SdlPainter.h"
#include "platform/chat/ChatWebApi.h"

namespace Korvane::Core {

namespace {

using engine::Debug;
using Korvane::BuildTools::BuildSetting;
using nlohmann::ordered_json;
using platform::chat::ChatWebApi;
using platform::chat::Form;

std::atomic<int> g_inits{0};
std::atomic<int> g_sends{0};
bool g_isInited = false;
std::vector<int> g_reportedHashes;
std::vector<ordered_json> g_additionalDatas;

constexpr const char* kDeviceColor = "5040ff";
constexpr const char* kExceptionColor = "ff5040";
constexpr const char* kCallstackColor = "50ff40";

// The fields every request carries besides its own: the token first, the bot's face last.
Form StartForm() {
    Form form;
    form.Add("token", BuildSetting::SLACK_BOT_TOKEN());
    return form;
}
void FinishForm(Form& form) {
    // The colons turn the code into an emoji name: a code of "abc" gives ":abc:".
    form.Add("icon_emoji", ":" + BuildSetting::CODE() + ":");
    form.Add("username", engine::Application::productName());
}

ordered_json ArrayOf(const std::vector<ordered_json>& items) {
    // Starting from array() makes an empty list come out as [] and not as null.
    ordered_json a = ordered_json::array();
    for (const ordered_json& i : items) a.push_back(i);
    return a;
}

std::string Dump(const ordered_json& j) {
    // Error texts and stack traces can hold bytes that are not valid UTF-8. The replace handler
    // writes a replacement character for them, where the default handler would throw.
    return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// Judges the transport alone: an error string or an empty body. The content of the body is left to
// ObjectOf.
bool Failed(const platform::chat::Request& r) { return !r.error().empty() || r.text().empty(); }

// The body as a JSON object, or null when it is not one.
std::optional<ordered_json> ObjectOf(const std::string& body) {
    ordered_json j;
    // A failed parse is marked as discarded, so the next line rejects it whatever the parser left
    // in j.
    if (!engine::TryParseJson(body, j)) j = ordered_json(ordered_json::value_t::discarded);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

// Gives "" for a missing or null ts. A string is taken as it is, since dump() would put quotes
// around it; dump() serves the other types, such as a number.
std::string TsOf(const ordered_json& answer) {
    auto it = answer.find("ts");
    if (it == answer.end() || it->is_null()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// The call stack of this thread, one frame a line, the frames of this function left out. The
// engine's log hands its hooks no stack trace, so the reporter takes the one at the log call.
[[gnu::noinline]] std::string CurrentCallStack() {
    void* frames[64];
    const int n = ::backtrace(frames, 64);
    // The array and its strings are one malloc block, so the single free at the end releases them
    // all. On failure it is null and each frame is written as "?".
    char** symbols = ::backtrace_symbols(frames, n);
    std::string text;
    // Frame 0 is this function itself; noinline guarantees that it has a frame of its own to skip.
    for (int i = 1; i < n; ++i) {
        std::string line = symbols ? symbols[i] : "?";
        // "file(mangled+0x1f) [0x...]": show the function's own name where there is one.
        const size_t open = line.find('('), plus = line.find('+', open == std::string::npos ? 0 : open);
        // For "app(_Z3foov+0x1f)", open is 3 and plus is 11, so the 7 characters between them are
        // demangled and the line becomes "app(foo()+0x1f)". The last test rejects "(+0x1f)", which
        // has no name.
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
            const std::string mangled = line.substr(open + 1, plus - open - 1);
            int status = 0;
            // With a null buffer the demangler allocates the result, which must go back through
            // free. A name it cannot demangle leaves the line unchanged.
            char* name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
            if (status == 0 && name) line = line.substr(0, open + 1) + name + line.substr(plus);
            std::free(name);
        }
        text += line;
        text += '\n';
    }
    std::free(symbols);
    return text;
}

// The screen as a 24-bit RGB PNG.
bool CaptureRgbPng(std::string& png) {
    engine::PixelBuffer pixels;
    if (!engine::ScreenCapture::CaptureToPixels(pixels) || pixels.width <= 0 || pixels.height <= 0) return false;
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, pixels.width, pixels.height, 24, SDL_PIXELFORMAT_RGB24);
    if (!rgb) return false;
    for (int y = 0; y < pixels.height; ++y) {
        // Surface rows may be padded, so each row starts at a multiple of pitch and not of width *
        // 3. The source rows are packed at 4 bytes a pixel, and the alpha byte is dropped.
        auto* row = static_cast<uint8_t*>(rgb->pixels) + static_cast<size_t>(y) * rgb->pitch;
        const uint8_t* src = pixels.rgba.data() + static_cast<size_t>(y) * pixels.width * 4;
        for (int x = 0; x < pixels.width; ++x) {
            row[x * 3 + 0] = src[x * 4 + 0];
            row[x * 3 + 1] = src[x * 4 + 1];
            row[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    const bool ok = engine::EncodePng(rgb, png);
    SDL_FreeSurface(rgb);
    return ok;
}

}  // namespace

void SlackLogger::Init() {
    ++g_inits;
    // Each call is counted, but the attachments are gathered only while the flag is off. Clearing
    // the flag alone, through SetIsInited(false), makes the next call append them a second time.
    if (g_isInited) return;
    g_isInited = true;
    g_additionalDatas.push_back(Attachment(kDeviceColor, "Device Name", "- " + engine::SystemInfo::deviceName()));
    g_additionalDatas.push_back(Attachment(kDeviceColor, "Device Model", "- " + engine::SystemInfo::deviceModel()));
    g_additionalDatas.push_back(
        Attachment(kDeviceColor, "Operating System", "- " + engine::SystemInfo::operatingSystem()));
}

void SlackLogger::Send(const std::string& condition, const std::string& stackTrace) {
    // Must come before the thread change, because a stack taken in the posted call would show the
    // main loop and not the place that logged the error.
    const std::string trace = stackTrace.empty() ? CurrentCallStack() : stackTrace;
    // Lines logged on other threads are reported from the main loop.
    if (!engine::MainThread::IsMainThread()) {
        // The lambda owns copies of both strings, and the trace it passes on is used as given.
        engine::MainThread::Post([condition, trace] { Send(condition, trace); });
        return;
    }
    // Counted after the thread change, so a line from another thread counts once; release builds
    // count too, although they post nothing.
    ++g_sends;
    if (!BuildSetting::IS_DEV()) return;
    Init();
    // Only the hash is compared, so the same trace with a different message is not reported again.
    // It is stored before the report starts, so a failed report is not repeated and the same error
    // during a report does not start another.
    const int hash = HashOf(trace);
    for (int h : g_reportedHashes)
        if (h == hash) return;
    g_reportedHashes.push_back(hash);
    App::Coroutine(Co_Report(condition, trace));
}

// The parameters are taken by value because the coroutine goes on after Send has returned and its
// strings are gone.
engine::Routine SlackLogger::Co_Report(std::string condition, std::string stackTrace) {
    Debug::Log("SEND_TO_SLACK] Begin.");
    const std::string channel = SlackChannelId();

    Form main = StartForm();
    main.Add("channel", channel);
    main.Add("text", "`이슈 발생!`  Android  v" + engine::Application::version() + "  " +
                         engine::Application::productName() + "\n<@" + SlackUserId() + ">");
    main.Add("attachments", Dump(ArrayOf({Attachment(kExceptionColor, "Exception type", condition)})));
    FinishForm(main);
    auto mainAnswer = ChatWebApi::Post(PATH_POST_MESSAGE, std::move(main));
    while (!mainAnswer->isDone()) co_await engine::NextFrame();
    if (Failed(*mainAnswer)) {
        Debug::Log("SEND_TO_SLACK] Failed to send main message.");
        co_return;
    }
    Debug::Log("SEND_TO_SLACK] Send main message.");
    const auto mainBody = ObjectOf(mainAnswer->text());
    if (!mainBody) {
        Debug::Log("SEND_TO_SLACK] Failed to parse thread ts");
        co_return;
    }
    const std::string thread = TsOf(*mainBody);

    // A copy, so that this report's call stack does not end up in the shared device attachments.
    std::vector<ordered_json> attachments = g_additionalDatas;
    attachments.push_back(Attachment(kCallstackColor, "Callstack", stackTrace));
    Form reply = StartForm();
    reply.Add("thread_ts", thread);
    reply.Add("channel", channel);
    reply.Add("attachments", Dump(ArrayOf(attachments)));
    FinishForm(reply);
    auto replyAnswer = ChatWebApi::Post(PATH_POST_MESSAGE, std::move(reply));
    while (!replyAnswer->isDone()) co_await engine::NextFrame();
    if (Failed(*replyAnswer)) {
        Debug::Log("SEND_TO_SLACK] Failed to send thread message.");
        co_return;
    }
    Debug::Log("SEND_TO_SLACK] Send thread message.");
    if (!ObjectOf(replyAnswer->text())) {
        Debug::Log("SEND_TO_SLACK] Failed to parse thread ts2");
        co_return;
    }
    // The reply's own ts names the reply, not the thread: the screenshot goes under the main
    // message, with the reply.
    co_await engine::WaitForEndOfFrame();

    const std::string path = engine::JoinPath(engine::Application::persistentDataPath(), SCREENSHOT_FILE);
    std::string png;
    const bool captured = CaptureRgbPng(png);
    co_await engine::WaitForEndOfFrame();
    if (captured) {
        // A failed write removes the file too, so a file found after the wait belongs to this
        // report.
        if (!engine::WriteFileAtomic(path, png)) engine::RemoveFile(path);
    } else {
        // An older report's picture must not pass for this one.
        engine::RemoveFile(path);
    }
    png.clear();
    // clear() alone may keep the capacity; this asks for the image memory back before the
    // two-second wait.
    png.shrink_to_fit();
    co_await engine::WaitForSeconds(SCREENSHOT_SETTLE_SECONDS);

    std::string bytes;
    if (!engine::FileExists(path) || !engine::ReadFile(path, bytes)) {
        Debug::Log("SEND_TO_SLACK] Failed to make a Screenshop");
        co_return;
    }
    Form upload = StartForm();
    upload.Add("thread_ts", thread);
    upload.Add("channels", channel);
    FinishForm(upload);
    upload.file = platform::chat::FormFile{"file", "screenshot.png", "image/png", std::move(bytes)};
    auto uploadAnswer = ChatWebApi::Post(PATH_FILES_UPLOAD, std::move(upload));
    while (!uploadAnswer->isDone()) co_await engine::NextFrame();
    if (Failed(*uploadAnswer)) {
        Debug::Log("SEND_TO_SLACK] Failed to send screenshop message.");
        co_return;
    }
    Debug::Log("SEND_TO_SLACK] Send screenshop message.");
    Debug::Log("SEND_TO_SLACK] End");
}

bool SlackLogger::IsInited() { return g_isInited; }
void SlackLogger::SetIsInited(bool value) { g_isInited = value; }
std::string SlackLogger::SlackChannelId() { return BuildSetting::SLACK(); }
std::string SlackLogger::SlackUserId() { return BuildSetting::DEVELOPER_ID(); }

ordered_json SlackLogger::Attachment(const std::string& color, const std::string& title, const std::string& text) {
    ordered_json a;
    a["color"] = color;
    a["title"] = title;
    a["text"] = text;
    return a;
}

const std::vector<ordered_json>& SlackLogger::AdditionalDatas() { return g_additionalDatas; }

int SlackLogger::HashOf(const std::string& stackTrace) {
    uint32_t h = 2166136261u;  // FNV-1a
    // Going through unsigned char keeps bytes of 128 and above from being sign-extended, and
    // uint32_t makes the multiplication wrap. An empty text gives the start value, -2128831035 as
    // an int.
    for (unsigned char c : stackTrace) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

const std::vector<int>& SlackLogger::ReportedHashes() { return g_reportedHashes; }

int SlackLogger::InitCount() { return g_inits; }
int SlackLogger::SendCount() { return g_sends; }

void SlackLogger::ResetStatics() {
    g_inits = 0;
    g_sends = 0;
    g_isInited = false;
    g_reportedHashes.clear();
    // Emptied together with the flag, so the next Init gathers the device data exactly once.
    g_additionalDatas.clear();
    platform::chat::ChatWebApi::Reset();
}

}  // namespace Korvane::Core

/*
 * Plays a chat web service in memory: a posted form is journalled, its answer is worked out on the
 * spot, and the result reaches the caller's request object later. The answer comes from the next
 * unused script entry, else from the section-wide error, else from a small imitation of the
 * service. One static state holds the received forms, the script position and the counters behind
 * message and file ids, so answers depend on the order of the posts.
 */
#include "platform/chat/ChatWebApi.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/runtime/PlatformConfig.h"
#include "platform/Journal.h"
#include "platform/StandIn.h"

namespace platform::chat {

namespace {

using nlohmann::ordered_json;

const bool g_registered = (engine::PlatformConfig::RegisterSection(ChatWebApi::SectionName), true);

Journal& ChatJournal() {
    static Journal journal(ChatWebApi::JournalFileName, "chat");
    return journal;
}

struct State {
    std::vector<ChatWebApi::Received> received;
    size_t scriptedUsed = 0;  // answers of the section's list already given
    int messages = 0;
    int files = 0;
};
State& S() {
    static State s;
    return s;
}

const ordered_json& Section() { return engine::PlatformConfig::Section(ChatWebApi::SectionName); }

// The form as the journal shows it: every field, the token masked, the file by its size.
ordered_json Journalled(const std::string& url, const Form& form) {
    // A JSON object holds one value per name, so with a repeated field the journal shows the last
    // value, while Form::Find returns the first. An empty token stays empty, which lets the
    // journal tell it from a masked one.
    ordered_json fields = ordered_json::object();
    for (const FormField& f : form.fields)
        fields[f.name] = (f.name == "token" && !f.value.empty()) ? std::string(ChatWebApi::MaskedToken) : f.value;
    ordered_json params;
    params["url"] = url;
    params["encoding"] = form.IsMultipart() ? "multipart" : "form";
    params["fields"] = std::move(fields);
    if (form.file)
        params["file"] = {{"field", form.file->field},
                          {"fileName", form.file->fileName},
                          {"type", form.file->contentType},
                          {"size", form.file->bytes.size()}};
    return params;
}

// Whole seconds since 1970 plus the message number in six digits: the first message at second
// 1700000000 gives "1700000000.000001". The remainder keeps the width at six, so number 1000000 is
// written as 000000.
std::string MessageTs(int n) {
    const int64_t seconds =
        (engine::Clock::Now().Ticks() - engine::DateTime(1970, 1, 1, 0, 0, 0).Ticks()) / engine::kTicksPerSecond;
    char ts[48];
    std::snprintf(ts, sizeof ts, "%lld.%06d", static_cast<long long>(seconds), n % 1000000);
    return ts;
}

// What the service itself answers to a request that reaches it.
std::string ServiceAnswer(const std::string& path, const Form& form) {
    // The token is checked before the path, so an unknown path without a token answers not_authed,
    // not unknown_method.
    const std::string* token = form.Find("token");
    if (!token || token->empty()) return R"({"ok":false,"error":"not_authed"})";
    ordered_json body;
    if (path == "/api/chat.postMessage") {
        const std::string* channel = form.Find("channel");
        if (!channel || channel->empty()) return R"({"ok":false,"error":"channel_not_found"})";
        body["ok"] = true;
        body["channel"] = *channel;
        // Counted after the channel check, so a refused message uses up no number.
        body["ts"] = MessageTs(++S().messages);
    } else if (path == "/api/files.upload") {
        if (!form.file) return R"({"ok":false,"error":"no_file_data"})";
        char id[16];
        // The first upload gets "F0000001".
        std::snprintf(id, sizeof id, "F%07d", ++S().files);
        body["ok"] = true;
        body["file"] = {{"id", id}, {"name", form.file->fileName}};
    } else {
        return R"({"ok":false,"error":"unknown_method"})";
    }
    return body.dump();
}

}  // namespace

const std::string* Form::Find(const std::string& name) const {
    for (const FormField& f : fields)
        if (f.name == name) return &f.value;
    return nullptr;
}

std::string ChatWebApi::Host() { return SectionText(Section(), "host", DefaultHost); }

std::shared_ptr<const Request> ChatWebApi::Post(const std::string& path, Form form) {
    const ordered_json& section = Section();
    const std::string url = Host() + path;
    ChatJournal().Record("Chat", path, Journalled(url, form));

    // The answer is fixed now, from the script or from the service, and delivered later.
    std::string error;
    std::optional<std::string> body;
    const auto answers = section.is_object() ? section.find("answers") : section.end();
    // With two entries listed, the first two requests take entries 0 and 1, and the third falls
    // through to the section's "error". That error does not apply to a request that took an entry,
    // even an empty one.
    if (section.is_object() && answers != section.end() && answers->is_array() &&
        S().scriptedUsed < answers->size()) {
        const ordered_json& a = (*answers)[S().scriptedUsed++];
        error = SectionText(a, "error", "");
        // Kept as an optional so that a scripted empty body still counts as a body and is not
        // replaced by the service's own answer.
        if (a.is_object() && a.contains("body") && a["body"].is_string()) body = a["body"].get<std::string>();
    } else {
        error = SectionText(section, "error", "");
    }
    if (error.empty() && !body) body = ServiceAnswer(path, form);

    auto request = std::make_shared<Request>();
    // Moves the form away, so the journalling and ServiceAnswer, which both read it, have to come
    // earlier.
    S().received.push_back({path, std::move(form)});
    // The callback shares ownership of the request, so it can still be filled in if the caller has
    // let go of it.
    AnswerLater(SectionNumber(section, "delay", 0), [request, path, error, text = body.value_or("")] {
        ordered_json answer;
        if (!error.empty())
            answer["error"] = error;
        else
            answer["body"] = text;
        ChatJournal().Record("Chat", path + ".Answer", std::move(answer));
        request->error_ = error;
        request->text_ = error.empty() ? text : std::string();
        // Set after the error and text, so a request that reports done already has its result.
        request->done_ = true;
    });
    return request;
}

const std::vector<ChatWebApi::Received>& ChatWebApi::ReceivedRequests() { return S().received; }

void ChatWebApi::Reset() { S() = State{}; }

}  // namespace platform::chat

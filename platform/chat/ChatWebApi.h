#pragma once
// Stand-in for the chat service's web API: form posts to its paths ("/api/chat.postMessage",
// "/api/files.upload"), answered on a later frame with the body the service would send. Nothing
// leaves the machine. Each request is journalled with its form fields in "chat.jsonl" of the
// data folder (the "token" field masked), and so is its answer.
//
//   auto req = platform::chat::ChatWebApi::Post("/api/chat.postMessage", form);
//   while (!req->isDone()) co_await engine::NextFrame();
//   if (req->error().empty()) Use(req->text());
//
// Scripted by the "chat" section:
//
//   "chat": {
//     "delay": 0.5,                  // seconds of unscaled time until each answer (default 0: next frame)
//     "host": "https://chat.test",   // the service host written in the journal
//     "answers": [                   // the answers of the first requests, in request order:
//       {"error": "Cannot connect to destination host"},   // the request fails
//       {"body": "<html>busy</html>"},                     // this body instead of the service's
//       {}                                                 // the service's own answer
//     ],
//     "error": "Request timeout"     // every later request fails with this
//   }
//
// The service's own answers: chat.postMessage {"ok":true,"channel":...,"ts":"<seconds>.<n>"},
// files.upload {"ok":true,"file":{"id":...,"name":...}}; {"ok":false,"error":"not_authed"} without a
// token, {"ok":false,"error":"unknown_method"} for any other path.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::chat {

struct FormField {
    std::string name;
    std::string value;
};

// A file part of a multipart form.
struct FormFile {
    std::string field;
    std::string fileName;
    std::string contentType;
    std::string bytes;
};

// Fields in the order they are added; a form with a file is sent as a multipart form, one
// without as URL-encoded fields.
struct Form {
    std::vector<FormField> fields;
    std::optional<FormFile> file;

    void Add(std::string name, std::string value) { fields.push_back({std::move(name), std::move(value)}); }
    // The first field of that name, or null.
    const std::string* Find(const std::string& name) const;
    bool IsMultipart() const { return file.has_value(); }
};

// A request under way. Done on a later frame, on the main loop; then either error() is set (the
// request failed) or text() is the answer's body.
class Request {
public:
    bool isDone() const { return done_; }
    const std::string& error() const { return error_; }
    const std::string& text() const { return text_; }

private:
    friend class ChatWebApi;
    bool done_ = false;
    std::string error_;
    std::string text_;
};

class ChatWebApi {
public:
    static constexpr const char* SectionName = "chat";
    static constexpr const char* JournalFileName = "chat.jsonl";
    static constexpr const char* DefaultHost = "https://chat.invalid";
    static constexpr const char* MaskedToken = "********";

    static std::shared_ptr<const Request> Post(const std::string& path, Form form);

    // The host of the requests: the section's "host" or DefaultHost.
    static std::string Host();

    // What the service received, in order, fields unmasked (kept in memory only, for tests).
    struct Received {
        std::string path;
        Form form;
    };
    static const std::vector<Received>& ReceivedRequests();

    // Forgets the received requests and the scripted answers used (tests).
    static void Reset();
};

}  // namespace platform::chat

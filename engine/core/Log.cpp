/*
 * Filters each message by type, writes it to stdout and a size-limited file under one mutex, then
 * calls the registered hooks after releasing it. Sinks, filter and hook list live in one shared
 * state, while a per-thread flag keeps lines logged by a hook from reaching the hooks again. Write
 * takes its own copy of the hook list under the lock, so adding or removing hooks during delivery
 * does not disturb its loop.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/MainThread.h"

#include <sys/stat.h>

namespace engine {
namespace {

// Shared ownership keeps an entry valid for a delivery that copied it before its removal; the
// alive flag tells that delivery to skip it.
struct HookEntry {
    int token;
    Debug::LogHook fn;
    std::atomic<bool> alive{true};
    HookEntry(int t, Debug::LogHook f) : token(t), fn(std::move(f)) {}
};

struct LogState {
    std::mutex mutex;
    // Atomic so that Write can reject a filtered line without taking the mutex.
    std::atomic<int> filter{static_cast<int>(LogType::Log)};
    bool toStdout = false;
    std::FILE* file = nullptr;
    std::string filePath;
    std::uintmax_t fileBytes = 0;  // in the current file
    std::uintmax_t fileLimit = Debug::kMaxLogFileBytes;
    int nextToken = 1;
    std::vector<std::shared_ptr<HookEntry>> hooks;
};

LogState& State() {
    static LogState* state = new LogState();  // never destroyed: logging stays valid during static teardown
    return *state;
}

// Per thread, so a hook running on one thread does not hold back lines logged by others.
thread_local bool t_inHook = false;

struct HookGuard {
    HookGuard() { t_inHook = true; }
    ~HookGuard() { t_inHook = false; }
    HookGuard(const HookGuard&) = delete;
    HookGuard& operator=(const HookGuard&) = delete;
};

void WriteSink(std::FILE* f, std::string_view prefix, std::string_view text) {
    std::fwrite(prefix.data(), 1, prefix.size(), f);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fputc('\n', f);
    std::fflush(f);
}

// Opens path for appending, rotating it first when it is past the limit.
std::FILE* OpenLogFile(const std::string& path, std::uintmax_t limit, std::uintmax_t& bytes) {
    IgnoreFileSizeSignal();
    RotateFile(path, limit);
    std::FILE* f = std::fopen(path.c_str(), "ab");
    bytes = 0;
    if (f) {
        struct stat st;
        // Appending continues an existing file, so the count starts from its present size, not
        // from 0.
        if (::fstat(::fileno(f), &st) == 0) bytes = static_cast<std::uintmax_t>(st.st_size);
    }
    return f;
}

void WriteFileSink(LogState& s, std::string_view prefix, std::string_view text) {
    // Tested before the write, so a file can pass the limit by one line: with limit 100 and 95
    // bytes used, a 20-byte line brings it to 116, and the next line triggers the rotation.
    if (s.fileBytes > s.fileLimit) {
        std::fclose(s.file);
        s.file = OpenLogFile(s.filePath, s.fileLimit, s.fileBytes);
        // The null handle makes Write skip the file sink from here on, until SetLogFile opens one
        // again.
        if (!s.file) return;
    }
    WriteSink(s.file, prefix, text);
    s.fileBytes += prefix.size() + text.size() + 1;
}

const char* PrefixOf(LogType type) {
    switch (type) {
        case LogType::Log: break;
        case LogType::Warning: return "[W] ";
        case LogType::Error: return "[E] ";
        case LogType::Exception: return "[X] ";
        case LogType::Assert: return "[A] ";
    }
    return "";
}

// The hooks and the message of a line being delivered. The main thread keeps one set for the
// whole run, so that its lines cost no heap work (a nested line never reaches the hooks, so one set
// is enough); it is never destroyed, as lines may come during static teardown.
struct Delivery {
    std::vector<std::shared_ptr<HookEntry>> hooks;
    std::string message;
};
Delivery& MainDelivery() {
    static Delivery* d = new Delivery();
    return *d;
}

}  // namespace

bool Debug::Passes(LogType type, LogType filter) {
    // With filter Warning (2), Error, Assert and Warning pass and Log (3) does not; Exception (4)
    // would fail the comparison, hence its own test.
    return type == LogType::Exception || static_cast<int>(type) <= static_cast<int>(filter);
}

std::string Debug::FormatLine(LogType type, std::string_view text) {
    std::string line(PrefixOf(type));
    line.append(text);
    return line;
}

void Debug::Write(LogType type, std::string_view text) {
    LogState& s = State();
    if (!Passes(type, static_cast<LogType>(s.filter.load(std::memory_order_relaxed)))) return;

    bool deliver = false;
    Delivery other;  // a line from another thread
    Delivery* own = nullptr;
    {
        std::lock_guard lock(s.mutex);
        if (s.toStdout || s.file) {
            const char* prefix = PrefixOf(type);
            if (s.toStdout) WriteSink(stdout, prefix, text);
            if (s.file) WriteFileSink(s, prefix, text);
        }
        deliver = !t_inHook && !s.hooks.empty();
        if (deliver) {
            Delivery& d = MainThread::IsMainThread() ? MainDelivery() : other;
            // Copies only shared pointers, and assign reuses the capacity left from earlier lines.
            d.hooks.assign(s.hooks.begin(), s.hooks.end());
            own = &d;
        }
    }
    if (!deliver) return;

    // Hooks run outside the lock so they may log, add or remove hooks.
    HookGuard guard;
    // Filled without the lock: only the main thread uses the kept set, and t_inHook stops a nested
    // line from overwriting it mid-loop.
    own->message.assign(text);
    const std::string stackTrace;
    for (const auto& h : own->hooks) {
        if (h->alive.load()) h->fn(own->message, stackTrace, type);
    }
    // Drops the references, so the kept set does not hold removed hooks alive between lines.
    own->hooks.clear();
}

void Debug::Log(std::string_view text) { Write(LogType::Log, text); }
void Debug::LogWarning(std::string_view text) { Write(LogType::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogType::Error, text); }
void Debug::LogException(std::string_view text) { Write(LogType::Exception, text); }
void Debug::LogAssertion(std::string_view text) { Write(LogType::Assert, text); }

void Debug::SetFilterLogType(LogType filter) { State().filter.store(static_cast<int>(filter)); }
LogType Debug::FilterLogType() { return static_cast<LogType>(State().filter.load()); }

int Debug::AddLogHook(LogHook hook) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const int token = s.nextToken++;
    // An empty hook still uses up a token but is not stored, so removing that token later does
    // nothing.
    if (hook) s.hooks.push_back(std::make_shared<HookEntry>(token, std::move(hook)));
    return token;
}

void Debug::RemoveLogHook(int token) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Erasing affects only later copies of the list; clearing alive first also stops deliveries
    // that already hold the entry but have not reached it.
    auto it = std::find_if(s.hooks.begin(), s.hooks.end(), [token](const auto& h) { return h->token == token; });
    if (it == s.hooks.end()) return;
    (*it)->alive.store(false);
    s.hooks.erase(it);
}

void Debug::SetStdoutEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.toStdout = enabled;
}

bool Debug::StdoutEnabled() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.toStdout;
}

bool Debug::SetLogFile(const std::string& path, std::uintmax_t maxBytes) {
    LogState& s = State();
    std::FILE* opened = nullptr;
    std::uintmax_t bytes = 0;
    if (!path.empty()) {
        // Opened before the swap, so a failure leaves the current file in use. The error is logged
        // without holding the mutex, which Write locks itself and which is not recursive.
        opened = OpenLogFile(path, maxBytes, bytes);
        if (!opened) {
            LogError("Could not open log file " + path);
            return false;
        }
    }
    std::FILE* old = nullptr;
    {
        std::lock_guard lock(s.mutex);
        old = s.file;
        s.file = opened;
        s.filePath = path;
        s.fileBytes = bytes;
        s.fileLimit = maxBytes;
    }
    // After the swap no writer can reach the old handle, since they use s.file only under the
    // mutex, so it can be closed outside the lock.
    if (old) std::fclose(old);
    return true;
}

}  // namespace engine

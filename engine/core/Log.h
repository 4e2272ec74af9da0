#pragma once

#include <functional>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Ordered by severity: Error is the most severe, Log the least. Exception always passes the filter.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// The one engine log. Thread-safe; hooks run synchronously on the logging thread.
class Debug {
public:
    using LogHook = std::function<void(const std::string& text, const std::string& stackTrace, LogType)>;

    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void LogException(std::string_view text);
    static void LogAssertion(std::string_view text);
    static void Write(LogType type, std::string_view text);

    // A message passes when its type is Exception or int(type) <= int(filter). Default: Log.
    static void SetFilterLogType(LogType filter);
    static LogType FilterLogType();
    static bool Passes(LogType type, LogType filter);

    // Hooks see every line that passes the filter. A line logged from inside a hook goes to the
    // sinks but is not handed to the hooks again. A hook removed during dispatch is not called.
    static int AddLogHook(LogHook hook);
    static void RemoveLogHook(int token);

    // Sinks. Stdout is off by default. SetLogFile appends to path ("" closes); every line is flushed.
    // The file is kept to about maxBytes: past it, it moves to path + ".1" (replacing an older
    // one) and a new file begins, at the opening and while lines are written.
    static constexpr std::uintmax_t kMaxLogFileBytes = 4u << 20;
    static void SetStdoutEnabled(bool enabled);
    static bool StdoutEnabled();
    static bool SetLogFile(const std::string& path, std::uintmax_t maxBytes = kMaxLogFileBytes);

    // The line as the sinks write it (without the newline), e.g. "[W] text".
    static std::string FormatLine(LogType type, std::string_view text);
};

}  // namespace engine

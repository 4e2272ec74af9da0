/*
 * Collects the text and type of log lines through a hook whose token the destructor gives back, so
 * tests can compare them in order or search them for a piece of text.
 */
#pragma once
// Records every engine log line while alive.
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace toolkit_test {

struct LogLine {
    std::string text;
    engine::LogType type;
    bool operator==(const LogLine&) const = default;
};

class LogCapture {
public:
    LogCapture() {
        engine::Debug::SetFilterLogType(engine::LogType::Log);
        token_ = engine::Debug::AddLogHook(
            [this](const std::string& text, const std::string&, engine::LogType type) { lines.push_back({text, type}); });
    }
    ~LogCapture() { engine::Debug::RemoveLogHook(token_); }
    // The hook holds `this`, so a copy would receive no lines and would remove the same token a
    // second time.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (auto& l : lines) out.push_back(l.text);
        return out;
    }
    bool Contains(const std::string& part) const {
        for (auto& l : lines)
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<LogLine> lines;

private:
    int token_ = 0;
};

}  // namespace toolkit_test

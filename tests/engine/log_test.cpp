/*
 * Checks how a logged line travels through Debug: past the type filter, then to the log file and
 * to registered hooks. The fixture's hook collects what hooks receive, and tests that use a file
 * read it back to see what was written. Filter, hooks and log file are shared by the whole
 * process, so each test must leave them as it found them. The last test logs from several threads
 * at once.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The defaulted equality lets whole vectors of lines be compared, so order, text and type are
// checked together. The hook's second string is not recorded.
struct Line {
    std::string text;
    LogType type;
    bool operator==(const Line&) const = default;
};

// Records every line its hook sees; restores the filter and removes the hook afterwards.
class LogTest : public ::testing::Test {
protected:
    // The hook captures this, so it must be removed before the fixture is destroyed; the token is
    // kept for that.
    void SetUp() override {
        token = Debug::AddLogHook([this](const std::string& text, const std::string&, LogType type) {
            seen.push_back({text, type});
        });
    }
    // Runs even when an ASSERT ends a test early, so a changed filter cannot silence later tests.
    void TearDown() override {
        Debug::RemoveLogHook(token);
        Debug::SetFilterLogType(LogType::Log);
        Debug::SetLogFile("");
    }
    int token = 0;
    std::vector<Line> seen;
};

// Lets the filter test loop over types, since each type has its own Debug call.
void LogAs(LogType type, const std::string& text) {
    switch (type) {
        case LogType::Log: Debug::Log(text); break;
        case LogType::Warning: Debug::LogWarning(text); break;
        case LogType::Error: Debug::LogError(text); break;
        case LogType::Exception: Debug::LogException(text); break;
        case LogType::Assert: Debug::LogAssertion(text); break;
    }
}

// In the order listed in `all`, a filter passes every type up to and including itself, and
// Exception passes under every filter. With Warning set, only Log is dropped.
TEST_F(LogTest, FilterTable) {
    // The expected rows follow this order; changing it breaks the vector comparison below.
    const LogType all[] = {LogType::Error, LogType::Assert, LogType::Warning, LogType::Log, LogType::Exception};
    struct Row {
        LogType filter;
        std::vector<LogType> passing;
    };
    const Row rows[] = {
        {LogType::Error, {LogType::Error, LogType::Exception}},
        {LogType::Assert, {LogType::Error, LogType::Assert, LogType::Exception}},
        {LogType::Warning, {LogType::Error, LogType::Assert, LogType::Warning, LogType::Exception}},
        {LogType::Log, {LogType::Error, LogType::Assert, LogType::Warning, LogType::Log, LogType::Exception}},
        {LogType::Exception, {LogType::Error, LogType::Assert, LogType::Warning, LogType::Log, LogType::Exception}},
    };
    for (const auto& row : rows) {
        Debug::SetFilterLogType(row.filter);
        EXPECT_EQ(Debug::FilterLogType(), row.filter);
        // Drops the previous row's lines, which would otherwise be counted again.
        seen.clear();
        for (LogType t : all) LogAs(t, "m");
        std::vector<LogType> got;
        for (const auto& l : seen) got.push_back(l.type);
        EXPECT_EQ(got, row.passing) << "filter " << static_cast<int>(row.filter);
    }
}

// A message with a line break reaches hooks as one call, not one per line, and its UTF-8 text is
// not altered.
TEST_F(LogTest, HooksSeeTextUnchangedAndStopAfterRemoval) {
    std::vector<std::string> second;
    const int t2 = Debug::AddLogHook([&](const std::string& text, const std::string&, LogType) {
        second.push_back(text);
    });
    EXPECT_NE(t2, token);
    Debug::LogWarning("Zweite Zeile\n두 번째 줄");
    Debug::RemoveLogHook(t2);
    Debug::RemoveLogHook(t2);      // twice is harmless
    Debug::RemoveLogHook(-12345);  // unknown token too
    // Only the fixture's hook may see this, which also shows that the needless removals above did
    // not take it away.
    Debug::Log("after");

    EXPECT_EQ(second, std::vector<std::string>{"Zweite Zeile\n두 번째 줄"});
    EXPECT_EQ(seen, (std::vector<Line>{{"Zweite Zeile\n두 번째 줄", LogType::Warning}, {"after", LogType::Log}}));
}

// Relies on hooks running in the order they were added: the remover runs first and takes out the
// later hook within the same dispatch, so the counter stays at 0.
TEST_F(LogTest, HookRemovedDuringDispatchIsNotCalled) {
    int later = 0;
    int laterToken = 0;
    const int remover = Debug::AddLogHook([&](const std::string&, const std::string&, LogType) {
        // Captured by reference because the token is assigned only after this hook is registered.
        Debug::RemoveLogHook(laterToken);
    });
    laterToken = Debug::AddLogHook([&](const std::string&, const std::string&, LogType) { ++later; });
    Debug::Log("x");
    Debug::RemoveLogHook(remover);
    EXPECT_EQ(later, 0);
}

// The nested line skips all hooks, the fixture's included, which is what stops endless recursion.
// It still goes to the file.
TEST_F(LogTest, HookThatLogsDoesNotRecurseButItsLineReachesTheSinks) {
    // Process id and random number keep parallel runs from sharing a file.
    const fs::path file = fs::temp_directory_path() /
                          ("ashgrove-log-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    ASSERT_TRUE(Debug::SetLogFile(file.string()));
    int calls = 0;
    const int echo = Debug::AddLogHook([&](const std::string& text, const std::string&, LogType) {
        ++calls;
        Debug::LogWarning("echo: " + text);
    });
    Debug::Log("hello");
    Debug::RemoveLogHook(echo);
    Debug::SetLogFile("");

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, (std::vector<Line>{{"hello", LogType::Log}}));
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    // The original line comes first, so the file must be written before the hooks run.
    EXPECT_EQ(ss.str(), "hello\n[W] echo: hello\n");
    fs::remove(file);
}

TEST_F(LogTest, FileSinkFormatsAppendsAndRespectsFilter) {
    const fs::path file = fs::temp_directory_path() /
                          ("ashgrove-log-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    { std::ofstream(file) << "earlier run\n"; }
    // The file already holds a line, so opening must append rather than truncate.
    ASSERT_TRUE(Debug::SetLogFile(file.string()));
    Debug::Log("plain");
    Debug::LogWarning("warn");
    // The tag is written once per message, so the second line carries none.
    Debug::LogError("two\nlines");
    Debug::LogException("boom");
    Debug::LogAssertion("assert");
    Debug::SetFilterLogType(LogType::Warning);
    // Log is below the Warning filter, so the file must not receive it.
    Debug::Log("filtered out");

    // Each line is flushed: readable before the file is closed.
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "earlier run\nplain\n[W] warn\n[E] two\nlines\n[X] boom\n[A] assert\n");

    Debug::SetLogFile("");
    Debug::SetFilterLogType(LogType::Log);
    Debug::Log("not written after close");
    // Opened anew because the first stream has already read to its end.
    std::ifstream again(file);
    std::stringstream ss2;
    ss2 << again.rdbuf();
    EXPECT_EQ(ss2.str(), ss.str());
    fs::remove(file);

    // The parent folders do not exist and are not created, so opening fails and returns false.
    EXPECT_FALSE(Debug::SetLogFile((file / "no" / "such" / "dir.log").string()));
}

TEST_F(LogTest, ConcurrentLoggingKeepsLinesWhole) {
    const fs::path file = fs::temp_directory_path() /
                          ("ashgrove-log-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    ASSERT_TRUE(Debug::SetLogFile(file.string()));
    // TearDown removes the same token again, which is allowed.
    Debug::RemoveLogHook(token);  // the recording hook is not thread-safe
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) Debug::Log("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    // Every thread must finish before the file is closed, or late lines would be missing from the
    // count.
    for (auto& th : threads) th.join();
    Debug::SetLogFile("");

    std::ifstream in(file);
    std::string line;
    int count = 0;
    // Interleaved writes would show as a line without the prefix or as a wrong total; 4 threads
    // times 200 lines make 800.
    while (std::getline(in, line)) {
        EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
        ++count;
    }
    EXPECT_EQ(count, 800);
    fs::remove(file);
}

}  // namespace

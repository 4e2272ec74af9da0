// Input from outside the program that is damaged in every way we have seen: it is refused with a
// reason, never thrown, never crashing.
#include "engine/core/Files.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/runtime/PlatformConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>
#include "tests/fixtures/RunCommand.h"

namespace {

using namespace engine;

// Feeds damaged or extreme input to the JSON reader, the built executable and the log file, and
// checks that each stays within its bounds. Nested and NestedObjects build text of a chosen depth
// around the limit of 64; the same kinds of bad JSON go first to TryParseJson and then, as
// platform files, through a real run of the program. The log test lets a small size limit force
// rotation and looks at the two files left on disk.
std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Wraps the number 1 in the given count of objects: depth 2 gives {"a":{"a":1}}.
std::string NestedObjects(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "{\"a\":";
    s += "1";
    for (int i = 0; i < depth; ++i) s += "}";
    return s;
}

TEST(JsonParseTest, RefusesWhatCannotBeReadWithAReason) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;  // start of the reason
    };
    // The million brackets would exhaust the stack of a parser that recurses without a bound; the
    // 65 objects are just one level past the limit and show that objects count like arrays.
    const Case cases[] = {
        {"a number beyond double", R"({"seed": 1e400})", "number overflow"},
        {"nested a million deep", Nested(1'000'000), "nested deeper than 64 levels"},
        {"objects nested too deep", NestedObjects(65), "nested deeper than 64 levels"},
        {"cut short", R"({"ads": )", "parse error"},
        {"empty", "", "parse error"},
        {"bytes that are no UTF-8", "[\"\xff\xfe\"]", "parse error"},
        {"two values", "{} {}", "parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as a number, so the null check below proves that a failed parse resets the value
        // rather than leaving it alone.
        nlohmann::json j = 5;
        std::string why;
        EXPECT_FALSE(TryParseJson(c.text, j, &why));
        EXPECT_TRUE(j.is_null());
        EXPECT_EQ(why.rfind(c.reason, 0), 0u) << why;
        // The reason must fit on one line, since the program prints it inside a one-line message.
        EXPECT_EQ(why.find('\n'), std::string::npos);
    }
}

TEST(JsonParseTest, ReadsSoundTextUpToTheDepthBound) {
    nlohmann::ordered_json j;
    // Exactly 64 levels are still accepted, which together with the 65 refused above fixes the
    // limit.
    ASSERT_TRUE(TryParseJson(Nested(64), j));
    // Brackets inside strings, escaped quotes included, are text, not nesting.
    ASSERT_TRUE(TryParseJson("{\"a\": \"" + std::string(100, '[') + "\\\"[[[\"}", j));
    // 100 brackets, one unescaped quote and three more brackets make 104 characters; had they
    // counted as nesting, the limit would have been passed.
    EXPECT_EQ(j["a"].get<std::string>().size(), 104u);
    ASSERT_TRUE(TryParseJson(R"({"n": -12.5e3, "t": [true, null]})", j));
    EXPECT_EQ(j["n"], -12500.0);
}

// The real executable: exit code and output of a run given a bad platform file.
std::string RunBinary(const std::string& args, int& rc) {
    // The arguments are appended as they are, with no quoting added; rc receives the exit code.
    return ashgrove_test::RunCommand(std::string(ASHGROVE_BINARY) + " " + args, rc);
}

TEST(PlatformFileBinary, BadJsonOfAnyShapeIsOneLineAndExitCodeTwo) {
    const auto dir = std::filesystem::temp_directory_path() / ("ashgrove_bad_platform_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string d = dir.string();
    // The last file puts 100 arrays inside a sound outer object, so the fault lies below the top
    // level.
    const std::pair<const char*, std::string> files[] = {
        {"huge.json", R"({"seed": 1e400})"},
        {"deep.json", Nested(1'000'000)},
        {"deep_object.json", "{\"ads\": " + Nested(100) + "}"},
    };
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(WriteFileAtomic(d + "/" + name, text));
        int rc = 0;
        // Headless with a single frame keeps the run short even if the bad file were accepted by
        // mistake.
        const std::string out = RunBinary("--headless --data-dir " + d + " --frames 1 --platform " + d + "/" + name, rc);
        EXPECT_EQ(rc, 2) << out;
        // One newline in the whole output means that neither a stack of messages nor ordinary
        // start-up lines come with the refusal.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_NE(out.find(std::string(name) + " is not valid JSON: "), std::string::npos) << out;
    }
    std::filesystem::remove_all(dir);
}

TEST(LogFileTest, StaysBoundedByRotating) {
    const auto dir = std::filesystem::temp_directory_path() / ("ashgrove_log_rotate_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "log.txt").string();
    ASSERT_TRUE(WriteFileAtomic(path, std::string(5000, 'o') + "\n"));  // a long earlier run
    // The file already holds 5001 bytes against a limit of 1000, so opening it moves the old text
    // to log.txt.1 before anything is written.
    ASSERT_TRUE(Debug::SetLogFile(path, 1000));
    std::string older;
    ASSERT_TRUE(ReadFile(path + ".1", older));  // rotated when opened
    EXPECT_EQ(older.size(), 5001u);
    // About 4700 characters in all, several times the limit, so the log rotates repeatedly and the
    // 5001-byte file from the start is replaced.
    for (int i = 0; i < 100; ++i) Debug::Log("line " + std::to_string(i) + std::string(40, '.'));
    Debug::SetLogFile("");
    std::string current, previous;
    ASSERT_TRUE(ReadFile(path, current));
    ASSERT_TRUE(ReadFile(path + ".1", previous));
    // The 100 bytes of slack leave room for a line that crosses the limit before the rotation
    // takes place.
    EXPECT_LE(current.size(), 1100u);
    EXPECT_LE(previous.size(), 1100u);
    EXPECT_NE(current.find("line 99"), std::string::npos);
    // The dot is the first of the filler, so this looks for the very first line, which rotation
    // must have moved out of the current file.
    EXPECT_EQ(current.find("line 0."), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace

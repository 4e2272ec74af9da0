// The real game binary, headless, on a fresh data folder: start-up, the loading screen, "Main",
// the saved records and the release version check.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "appcore/Core/ExtensionMethod.h"

namespace {

namespace fs = std::filesystem;

// Result of one finished run. The code starts at -1, so a run that did not exit normally cannot
// pass for success.
struct RunResult {
    int exitCode = -1;
    std::string log;
};

// Each test writes its settings into a temporary folder, starts the game as a child process
// through the shell and waits for it to exit. It then judges the run from outside: the exit code,
// the captured output and the files left in the data folder.
class StartupBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and a random number keep test processes that run at the same time out of
        // each other's folders.
        dir = fs::temp_directory_path() /
              ("ashgrove-startup-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw on a file system error, so a failed
        // clean-up does not fail the test.
        fs::remove_all(dir, ec);
    }

    // `name` is relative to the test's folder: "data/settings.json" lands in the game's data
    // folder, while "platform.json" stays beside it and has to be passed on the command line.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name) << text;
    }
    // A file that cannot be opened reads as an empty string. The event counts rely on that:
    // without a journal they come out as 0.
    std::string Read(const fs::path& p) const {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    RunResult Run(const std::string& extra) const {
        // The paths are quoted here, but `extra` goes in as it stands so that it can hold several
        // arguments; a caller quotes its own paths. The redirect overwrites out.txt, so the log
        // belongs to this run alone.
        const std::string cmd = std::string("'") + ASHGROVE_BINARY + "' --headless --data-dir '" +
                                (dir / "data").string() + "' " + extra + " > '" + (dir / "out.txt").string() +
                                "' 2>&1";
        RunResult r;
        const int status = std::system(cmd.c_str());
        // The value from std::system is a wait status, not the exit code. It is unpacked only
        // after a normal exit; otherwise the result is -1.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.log = Read(dir / "out.txt");
        return r;
    }
    static size_t Occurrences(const std::string& text, const std::string& what) {
        size_t n = 0;
        // Searching goes on one character after each hit, so overlapping matches count too: "aa"
        // is found twice in "aaa".
        for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
        return n;
    }

    fs::path dir;
};

TEST_F(StartupBinaryTest, FreshFolderReachesReadyInMain) {
    const RunResult r = Run("--frames 600");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    // The line breaks on both sides make this match a whole line, so longer lines that contain the
    // word do not count.
    EXPECT_EQ(Occurrences(r.log, "\nReady\n"), 1u) << r.log;
    EXPECT_NE(r.log.find("[Korvane.App.Start] End"), std::string::npos);
    EXPECT_NE(r.log.find("[Korvane.Loader.Start] End"), std::string::npos);
    EXPECT_EQ(r.log.find("[E]"), std::string::npos) << r.log;
    // The core user record under its encoded name.
    EXPECT_TRUE(fs::exists(dir / "data" / Korvane::Core::ExtensionMethod::EncodeToBase64("UserData")));
    EXPECT_TRUE(fs::exists(dir / "data" / "sdk.jsonl"));
}

TEST_F(StartupBinaryTest, FirstOpenEventReachesTheAttributionServiceOncePerInstall) {
    // The two files play different parts: the journal shows what was sent in a run, and the
    // preferences remember across runs that the event has gone out.
    const fs::path journal = dir / "data" / "analytics.jsonl";
    const fs::path prefs = dir / "data" / "prefs.json";
    const std::string firstOpen = R"("call":"TrackEvent","params":{"token":"tok_first_open"})";

    // Without this key the service does not start, as the second half of the test shows.
    Write("data/settings.json", R"({"_adjust": "test-app-token"})");
    for (size_t expected : {1u, 0u}) {  // a fresh install sends it, the next start not
        SCOPED_TRACE(expected);
        // The journal goes before each run so that only that run's events are counted. The
        // preferences stay, and they are what brings the second count down to 0.
        fs::remove(journal);
        const RunResult r = Run("--frames 300");
        ASSERT_EQ(r.exitCode, 0) << r.log;
        EXPECT_EQ(Occurrences(Read(journal), firstOpen), expected) << Read(journal);
        EXPECT_NE(Read(prefs).find("tok_first_open"), std::string::npos) << Read(prefs);
    }

    // Without an attribution key the service never starts: no event, and the install keeps it owed.
    fs::remove_all(dir / "data");
    // Deleting the folder took the settings with it, so this run is a new install without a key.
    fs::create_directories(dir / "data");
    ASSERT_EQ(Run("--frames 300").exitCode, 0);
    EXPECT_EQ(Occurrences(Read(journal), "TrackEvent"), 0u);
    // The sent mark is missing too, so a later start with a key could still deliver the event.
    EXPECT_EQ(Read(prefs).find("tok_first_open"), std::string::npos) << Read(prefs);
}

TEST_F(StartupBinaryTest, RemoteConfigServiceThatNeverAnswersTimesOut) {
    Write("platform.json", R"({"remoteConfig": {"neverReady": true}})");
    const RunResult r = Run("--frames 900 --platform '" + (dir / "platform.json").string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(Occurrences(r.log, "[Korvane.App.Co_UpdateRemoteConfigWithByteBrew] STOP. Timeout"), 1u);
    // The timeout hit the wait for the service to become ready, so the refresh was never asked
    // for. Start-up goes on without it and still reaches "Ready".
    EXPECT_EQ(r.log.find("Call ByteBrewABTestHelper.UpdateRemoveConfig"), std::string::npos);
    EXPECT_EQ(Occurrences(r.log, "\nReady\n"), 1u);
}

TEST_F(StartupBinaryTest, ReleaseVersionCheck) {
    // A release build that keeps its info lines, so that the run can be followed.
    Write("data/settings.json", R"({"_dev": false, "_isOnDebugLogAtReleaseMode": true})");
    struct Case {
        const char* version;
        bool passes;
    };
    // The two versions differ only in the last part. "1.4.0" passes, and "1.4.1" is reported as an
    // event and ends the game.
    for (const Case c : {Case{"1.4.0", true}, Case{"1.4.1", false}}) {
        SCOPED_TRACE(c.version);
        // Removed for each case, so that an event found below comes from this run.
        fs::remove(dir / "data" / "analytics.jsonl");
        Write("platform.json", std::string(R"({"application": {"version": ")") + c.version + "\"}}");
        const RunResult r = Run("--frames 600 --platform '" + (dir / "platform.json").string() + "'");
        // Quitting over a bad version still counts as a normal exit, so the code is 0 in both
        // cases. The chain's last lines are also logged in both.
        ASSERT_EQ(r.exitCode, 0) << r.log;
        EXPECT_NE(r.log.find("[Korvane.App.Start] Proc. Foot tail"), std::string::npos);
        EXPECT_NE(r.log.find("[Korvane.App.Start] End"), std::string::npos);
        const std::string analytics = Read(dir / "data" / "analytics.jsonl");
        const bool sent = analytics.find("invalid_ver") != std::string::npos;
        EXPECT_EQ(sent, !c.passes) << analytics;
        if (sent) {
            // The event must also carry the version that was turned down.
            EXPECT_NE(analytics.find(std::string("\"") + c.version + "\""), std::string::npos) << analytics;
        }
        // A bad version quits at the check, before the loading screen is through its logo.
        EXPECT_EQ(Occurrences(r.log, "\nReady\n"), c.passes ? 1u : 0u);
    }
}

TEST_F(StartupBinaryTest, LoadingScreenScreenshot) {
    // The script decides how long the game runs, so no --frames is given. Its relative screenshot
    // path is resolved against the data folder, where the file is looked for below.
    Write("script.txt", "frames 230\nscreenshot shots/loading.png\n");
    const RunResult r = Run("--script '" + (dir / "script.txt").string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    const fs::path shot = dir / "data" / "shots" / "loading.png";
    ASSERT_TRUE(fs::exists(shot));
    // A rough lower bound that rules out an empty or cut-off file; the picture's content is not
    // compared.
    EXPECT_GT(fs::file_size(shot), 1000u);
    // The folder is deleted after the test. Setting this variable to an existing directory keeps a
    // copy for viewing.
    if (const char* keep = std::getenv("ASHGROVE_KEEP_SHOTS"))
        fs::copy_file(shot, fs::path(keep) / "loading.png", fs::copy_options::overwrite_existing);
}

}  // namespace

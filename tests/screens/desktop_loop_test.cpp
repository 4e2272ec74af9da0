// The real game in a window under a virtual X server: it starts, reaches the lobby of "Main" and
// closes on a window-close event; with the autopilot it also plays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

#include "appcore/Core/ExtensionMethod.h"
#include "engine/core/Files.h"

namespace {

namespace fs = std::filesystem;
using Korvane::Core::ExtensionMethod;

int Shell(const std::string& cmd) {
    const int st = std::system(cmd.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

class DesktopLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (Shell("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
        dir_ = ::testing::TempDir() + std::string("ashgrove_desktop_loop_") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        if (!HasFailure() && !dir_.empty()) fs::remove_all(dir_, ec);
    }
    // A progress record of a player who has started `matches` matches, the core record with the
    // app-open ads still off.
    void PrepareRecords(int matches) const {
        const std::string progress = R"({"CurPlayStage":"1", "TotalAttemptCount":")" + std::to_string(matches) +
                                     R"(", "Player_TotalAttempts":")" + std::to_string(matches) + R"("})";
        std::ofstream(dir_ + "/" + ExtensionMethod::EncodeToBase64("PlayerData")) << ExtensionMethod::EncodeToBase64(progress);
        std::ofstream(dir_ + "/" + ExtensionMethod::EncodeToBase64("UserData"))
            << ExtensionMethod::EncodeToBase64(R"({"coin":0,"stage":1,"isOnOpenAppAds":false})");
    }
    // Runs the game in a window that is closed after `frames` frames; the game's own log in log.
    int RunWindow(long long frames, const std::string& extra, std::string& log) const {
        // Leak checks are off for the child: the GL and D-Bus libraries behind the window keep
        // memory to the end in sanitizer builds.
        const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 ASHGROVE_DESKTOP_AUTOCLOSE_FRAMES=" + std::to_string(frames) +
                                " timeout 240 xvfb-run -a -s '-screen 0 1280x1024x24' '" + std::string(ASHGROVE_BINARY) +
                                "' --data-dir '" + dir_ + "' " + extra + " >'" + dir_ + "/out.txt' 2>&1";
        const int rc = Shell(cmd);
        engine::ReadFile(dir_ + "/log.txt", log);
        return rc;
    }
    std::string Record(const std::string& name) const {
        std::string text;
        engine::ReadFile(dir_ + "/" + ExtensionMethod::EncodeToBase64(name), text);
        return ExtensionMethod::DecodeFromBase64(text).value_or("");
    }
    static bool HasLine(const std::string& log, const std::string& line) {
        return log.find("\n" + line + "\n") != std::string::npos;
    }

    std::string dir_;
};

TEST_F(DesktopLoopTest, StartsInAWindowAndShowsTheLobby) {
    // Three matches behind: the lobby's entry also loads and shows the banner and switches the
    // app-open ads on, which leaves traces to check.
    PrepareRecords(3);
    std::string log;
    ASSERT_EQ(RunWindow(900, "", log), 0) << log;
    EXPECT_NE(log.find("Desktop window "), std::string::npos) << log;
    EXPECT_TRUE(HasLine(log, "Ready")) << log;
    EXPECT_EQ(log.find("LobbyView UI/LobbyView"), std::string::npos) << log;  // the view was created
    EXPECT_NE(log.find("MaxSdk Create.banner"), std::string::npos) << log;
    EXPECT_NE(log.find("MaxSdk ShowBanner {\"shown\":true}"), std::string::npos) << log;
    EXPECT_NE(Record("UserData").find(R"("isOnOpenAppAds":true)"), std::string::npos) << Record("UserData");
    EXPECT_FALSE(HasLine(log, "Playing"));  // nobody tapped
    EXPECT_EQ(log.find("[E]"), std::string::npos) << log;
    const auto closed = log.find("Desktop window closed after 900 frames");
    ASSERT_NE(closed, std::string::npos) << log;
    EXPECT_LT(closed, log.find("Application quitting"));
}

TEST_F(DesktopLoopTest, AutoplayPlaysAMatch) {
    PrepareRecords(1);
    std::string log;
    ASSERT_EQ(RunWindow(2400, "--autoplay", log), 0) << log;
    const auto ready = log.find("\nReady\n");
    const auto playing = log.find("\nPlaying\n");
    ASSERT_NE(ready, std::string::npos) << log;
    ASSERT_NE(playing, std::string::npos) << log;
    EXPECT_LT(ready, playing);
    EXPECT_EQ(log.find("[E]"), std::string::npos) << log;
}

}  // namespace

// The desktop host: window sizing, key names, and the real binary under a virtual X server.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/wait.h>

#include "engine/core/Files.h"
#include "engine/runtime/Desktop.h"

using namespace engine;

namespace {

TEST(DesktopTest, WindowFitsNinetyPercentOfTheUsableHeightInPortrait) {
    struct Case {
        int uw, uh, w, h;
    };
    // The width is worked out from the already rounded height at 9:16. For 1024 the height is
    // 921.6, rounded to 922, and 922 * 9 / 16 = 518.6 gives 519; the unrounded height would give
    // 518. In the narrow case the full width is used, and 400 * 16 / 9 = 711.
    const Case cases[] = {
        {1920, 1040, 527, 936},  // a landscape desktop: 90 % of the height sets the size
        {1280, 1024, 519, 922},
        {400, 1040, 400, 711},   // too narrow: the width limits it
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        Desktop::FitWindow(c.uw, c.uh, w, h);
        EXPECT_EQ(w, c.w) << c.uw << "x" << c.uh;
        EXPECT_EQ(h, c.h) << c.uw << "x" << c.uh;
    }
}

TEST(DesktopTest, LetterboxCentresTheLargestPortraitScreenThatFits) {
    struct Case {
        int w, h;
        Desktop::View v;
    };
    // The picture is rounded to the nearest pixel and the offset is cut down. For 500x1100 the
    // height is 500 * 16 / 9 = 888.9, so 889, and (1100 - 889) / 2 = 105.5 gives 105, leaving the
    // spare row below. A window with no width gives an all-zero view, so code that divides by its
    // size must check first.
    const Case cases[] = {
        {900, 1600, {0, 0, 900, 1600}},
        {500, 1100, {0, 105, 500, 889}},   // taller than portrait: bars above and below
        {800, 800, {175, 0, 450, 800}},    // square: bars left and right
        {1200, 600, {431, 0, 338, 600}},   // landscape
        {1, 1, {0, 0, 1, 1}},              // never empty
        {0, 600, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Desktop::View v = Desktop::Letterbox(c.w, c.h);
        EXPECT_EQ(v.x, c.v.x) << c.w << "x" << c.h;
        EXPECT_EQ(v.y, c.v.y) << c.w << "x" << c.h;
        EXPECT_EQ(v.w, c.v.w) << c.w << "x" << c.h;
        EXPECT_EQ(v.h, c.v.h) << c.w << "x" << c.h;
    }
}

// SDL's own names are capitalised, as in "Left Shift". Code comparing key names has to use lower
// case and keep the space.
TEST(DesktopTest, KeyNamesAreLowerCase) {
    EXPECT_EQ(Desktop::KeyName(SDLK_ESCAPE), "escape");
    EXPECT_EQ(Desktop::KeyName(SDLK_SPACE), "space");
    EXPECT_EQ(Desktop::KeyName(SDLK_a), "a");
    EXPECT_EQ(Desktop::KeyName(SDLK_LEFT), "left");
    EXPECT_EQ(Desktop::KeyName(SDLK_LSHIFT), "left shift");
    EXPECT_EQ(Desktop::KeyName(SDLK_RETURN), "return");
}

// Turns the wait status of system() into the exit code, or -1 if the shell was ended by a signal
// or could not be started. A command stopped by timeout gives 124, so a hang does not look like a
// normal failure.
int Shell(const std::string& cmd) {
    int st = std::system(cmd.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// The names are fixed, so the folder is emptied first: a log left by an earlier run could
// otherwise satisfy a search.
std::string TempFolder(const std::string& name) {
    std::string dir = ::testing::TempDir() + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(DesktopHostTest, OpensDrawsAndQuitsOnWindowCloseUnderXvfb) {
    if (Shell("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
    std::string dir = TempFolder("ashgrove_desktop_xvfb");
    // Leak checks are off for the child: the GL and D-Bus libraries behind the window keep memory
    // to the end in sanitizer builds.
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 ASHGROVE_DESKTOP_AUTOCLOSE_FRAMES=30 timeout 120 sh '" + std::string(ASHGROVE_FIXTURE_DIR) + "/xvfb.sh' 1280x1024 '" +
                      std::string(ASHGROVE_BINARY) + "' --data-dir '" + dir + "' >'" + dir + "/out.txt' 2>&1";
    // The program runs as a child, so its exit code and the two text files are what the test can
    // see of it.
    int rc = Shell(cmd);
    std::string out, log;
    ReadFile(dir + "/out.txt", out);
    ReadFile(dir + "/log.txt", log);
    ASSERT_EQ(rc, 0) << out << log;
    // The matches point into log, which must stay unchanged for as long as they are read.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(log, m, std::regex("Desktop window (\\d+)x(\\d+)"))) << log;
    int w = std::stoi(m[1]), h = std::stoi(m[2]);
    EXPECT_GT(h, w);  // portrait
    // Whole pixels miss the exact ratio slightly, as with 519 / 922 = 0.5629 against 0.5625.
    EXPECT_NEAR(static_cast<double>(w) / h, 900.0 / 1600.0, 0.01);
    EXPECT_NE(log.find("[Korvane.App.Start] Begin"), std::string::npos) << log;  // the loading scene
    auto closed = log.find("Desktop window closed after 30 frames");
    auto quitting = log.find("Application quitting");
    // Both positions are checked before they are compared: npos is the largest value, so a missing
    // quit line would pass as coming later.
    ASSERT_NE(closed, std::string::npos) << log;
    ASSERT_NE(quitting, std::string::npos) << log;
    EXPECT_LT(closed, quitting);  // the quit callbacks run after the window closed
}

// Runs under a virtual display too, so that the exit code 1 comes from the missing scene and not
// from a missing window.
TEST(DesktopHostTest, AFirstSceneThatCannotLoadFailsTheStart) {
    if (Shell("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
    std::string dir = TempFolder("ashgrove_desktop_noscene");
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 ASHGROVE_RESOURCES=/nonexistent ASHGROVE_DESKTOP_AUTOCLOSE_FRAMES=30 "
                      "timeout 120 sh '" + std::string(ASHGROVE_FIXTURE_DIR) + "/xvfb.sh' 1280x1024 '" +
                      std::string(ASHGROVE_BINARY) + "' --data-dir '" + dir + "' >'" + dir + "/out.txt' 2>&1";
    int rc = Shell(cmd);
    std::string out;
    ReadFile(dir + "/out.txt", out);
    EXPECT_EQ(rc, 1) << out;
    EXPECT_NE(out.find("ashgrove: cannot load the first scene \"Loading\" from the resource folder /nonexistent\n"),
              std::string::npos)
        << out;
}

TEST(DesktopHostTest, WithoutDisplaySaysSoInOneLine) {
    std::string dir = TempFolder("ashgrove_desktop_nodisplay");
    // With no driver chosen SDL may settle on one that draws nowhere; that counts as no display too.
    for (std::string driver : {"", "SDL_VIDEODRIVER=x11 "}) {
        // The variables are removed so that the desktop of whoever runs the test is not used.
        // XDG_RUNTIME_DIR points at a fresh folder because Wayland clients look there for a
        // default socket even without WAYLAND_DISPLAY. The driver setting comes after the -u
        // options, so env sets it again for the child.
        std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=" + dir + " " +
                          driver + "timeout 20 '" + std::string(ASHGROVE_BINARY) + "' --data-dir '" + dir + "' >'" +
                          dir + "/out.txt' 2>&1";
        int rc = Shell(cmd);
        std::string out;
        ReadFile(dir + "/out.txt", out);
        EXPECT_EQ(rc, 1) << driver << out;
        EXPECT_NE(out.find("ashgrove: no display available ("), std::string::npos) << out;
        EXPECT_NE(out.find("run with --headless"), std::string::npos) << out;
        // Error output goes into the same file, so this also rules out extra messages from
        // libraries.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
}

}  // namespace

// The real game in a window under a virtual X server: it starts, reaches the lobby of "Main" and
// closes on a window-close event; with the autopilot it also plays. Driven from outside as a
// window system would: minimised and restored, resized to any shape, clicked.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "appcore/Core/ExtensionMethod.h"
#include "engine/core/Files.h"
#include "engine/render/SdlPainter.h"
#include "engine/runtime/Desktop.h"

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
        if (Shell("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
        // One folder per process: other checkouts on the machine may run the same test.
        dir_ = ::testing::TempDir() + std::string("ashgrove_desktop_loop_") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + std::to_string(::getpid());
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
                                " timeout 240 sh '" + std::string(ASHGROVE_FIXTURE_DIR) + "/xvfb.sh' 1280x1024 '" + std::string(ASHGROVE_BINARY) +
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
    // Runs `steps` (sh) under a virtual X server after starting the game in the background:
    // $W is its window, $D the data folder, `lobby` waits for the lobby, `quit` ends the game
    // as the desktop's session end would (SIGTERM) and waits for it.
    int RunDriven(const std::string& steps, std::string& log) const {
        if (Shell("command -v xdotool >/dev/null 2>&1 && command -v xwd >/dev/null 2>&1") != 0) return -2;
        const std::string script = dir_ + "/drive.sh";
        std::ofstream(script) << "D='" << dir_ << "'\n"
                              << "ASAN_OPTIONS=detect_leaks=0 '" << ASHGROVE_BINARY << "' --data-dir \"$D\" >\"$D/out.txt\" 2>&1 &\n"
                              << "P=$!\n"
                              << "for i in $(seq 600); do W=$(xdotool search --pid $P 2>/dev/null | head -1); "
                                 "[ -n \"$W\" ] && break; sleep 0.1; done\n"
                              << "[ -n \"$W\" ] || { kill $P; exit 3; }\n"
                              << "lobby() { for i in $(seq 1200); do grep -qx Ready \"$D/log.txt\" && return 0; sleep 0.1; done; return 1; }\n"
                              << "quit() { kill -TERM $P; wait $P; }\n"
                              << steps << "\n";
        const int rc = Shell("timeout 240 sh '" + std::string(ASHGROVE_FIXTURE_DIR) + "/xvfb.sh' 1600x1600 sh '" + script + "' >'" + dir_ +
                             "/drive.txt' 2>&1");
        engine::ReadFile(dir_ + "/log.txt", log);
        return rc;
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

// Minimised, the game stands still; restored, it goes on from the same frame and game time.
TEST_F(DesktopLoopTest, NothingRunsWhileTheWindowIsMinimised) {
    PrepareRecords(1);
    std::string log;
    // A window manager minimises by unmapping the window, and restores by mapping it again.
    const int rc = RunDriven("lobby || exit 4\nsleep 1\nxdotool windowunmap $W\nsleep 3\n"
                             "xdotool windowmap $W\nsleep 1\nquit",
                             log);
    if (rc == -2) GTEST_SKIP() << "xdotool or xwd is not installed";
    ASSERT_EQ(rc, 0) << log;
    std::smatch down, up;
    ASSERT_TRUE(std::regex_search(log, down, std::regex("\nWindow minimised at frame (\\d+) \\(game time ([0-9.]+) s\\): the game waits\n")))
        << log;
    ASSERT_TRUE(std::regex_search(log, up, std::regex("\nWindow restored at frame (\\d+) \\(game time ([0-9.]+) s\\): the game goes on\n")))
        << log;
    EXPECT_EQ(down[1], up[1]);  // not one frame in three seconds
    EXPECT_EQ(down[2], up[2]);
    // The pause and resume calls, in that order, around the wait.
    const auto paused = log.find("[Korvane.App.OnApplicationPause] Begin. pauseStatus: True");
    const auto resumed = log.find("[Korvane.App.OnApplicationPause] Begin. pauseStatus: False");
    ASSERT_NE(paused, std::string::npos) << log;
    ASSERT_NE(resumed, std::string::npos) << log;
    EXPECT_LT(down.position(0), paused);
    EXPECT_LT(paused, up.position(0));
    EXPECT_LT(up.position(0), resumed);
    // The game went on after the restore and then quit normally.
    std::smatch closed;
    ASSERT_TRUE(std::regex_search(log, closed, std::regex("Desktop window closed after (\\d+) frames"))) << log;
    EXPECT_GT(std::stoll(closed[1]), std::stoll(up[1]));
}

// An X window dump (xwd, 32 bits a pixel) as RGBA pixels.
bool ReadXwd(const std::string& path, engine::PixelBuffer& out) {
    std::string b;
    if (!engine::ReadFile(path, b) || b.size() < 100) return false;
    auto field = [&](size_t i) {
        const auto* p = reinterpret_cast<const unsigned char*>(b.data()) + 4 * i;
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    };
    const uint32_t headerSize = field(0), w = field(4), h = field(5), lsbFirst = field(7) == 0, bpp = field(11),
                   stride = field(12), red = field(14), green = field(15), blue = field(16), colours = field(19);
    const size_t start = headerSize + size_t(colours) * 12;
    if (bpp != 32 || b.size() < start + size_t(stride) * h) return false;
    auto shift = [](uint32_t mask) {
        int s = 0;
        while (mask && !(mask & 1)) mask >>= 1, ++s;
        return s;
    };
    out.width = int(w);
    out.height = int(h);
    out.rgba.assign(size_t(w) * h * 4, 255);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(b.data()) + start + size_t(y) * stride + 4 * x;
            const uint32_t v = lsbFirst ? (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0]
                                        : (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
            uint8_t* o = &out.rgba[(size_t(y) * w + x) * 4];
            o[0] = uint8_t((v & red) >> shift(red));
            o[1] = uint8_t((v & green) >> shift(green));
            o[2] = uint8_t((v & blue) >> shift(blue));
        }
    return true;
}

// Share of pixels in [x0, x1) x [y0, y1) that are not black.
double LitShare(const engine::PixelBuffer& img, int x0, int y0, int x1, int y1) {
    long lit = 0, all = 0;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x, ++all) {
            const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
            if (p[0] > 8 || p[1] > 8 || p[2] > 8) ++lit;
        }
    return all ? double(lit) / all : 0;
}

// Any window shape shows the whole portrait screen, centred between black bars, and a click
// lands where it is seen: on the bars it is no tap at all.
TEST_F(DesktopLoopTest, AnyWindowShapeLetterboxesThePortraitScreen) {
    PrepareRecords(1);
    struct Shape {
        const char* name;
        int w, h;
    };
    const Shape shapes[] = {{"tall", 500, 1100}, {"square", 800, 800}, {"landscape", 1200, 600}};
    std::string steps = "lobby || exit 4\nsleep 5\n";  // the loading screen has faded by then
    for (const Shape& s : shapes)
        // A capture taken while the window is still settling can come out empty under load: taken again.
        steps += "xdotool windowsize $W " + std::to_string(s.w) + " " + std::to_string(s.h) +
                 "\nsleep 1.5\nfor t in 1 2 3; do xwd -silent -id $W >\"$D/" + s.name + ".xwd\" && [ -s \"$D/" + s.name +
                 ".xwd\" ] && break; sleep 1; done\n";
    // Still landscape: a click on the left bar, where the stretched lobby's start button used to be,
    // then one on the start button as shown.
    const engine::Desktop::View land = engine::Desktop::Letterbox(1200, 600);
    steps += "xdotool mousemove --window $W 100 300 click 1\nsleep 1.5\n"
             "grep -qx Playing \"$D/log.txt\" && touch \"$D/bar-click-started\"\n"
             "xdotool mousemove --window $W 600 " +
             std::to_string(land.y + land.h * 700 / 1600) + " click 1\nsleep 1.5\nquit";
    std::string log;
    const int rc = RunDriven(steps, log);
    if (rc == -2) GTEST_SKIP() << "xdotool or xwd is not installed";
    ASSERT_EQ(rc, 0) << log;

    for (const Shape& s : shapes) {
        engine::PixelBuffer img;
        ASSERT_TRUE(ReadXwd(dir_ + "/" + s.name + ".xwd", img)) << s.name;
        ASSERT_EQ(img.width, s.w);
        ASSERT_EQ(img.height, s.h);
        // Kept for a look: the file shows what the player saw.
        std::string png;
        if (engine::EncodePng(img, png))
            engine::WriteFileAtomic(::testing::TempDir() + "ashgrove_window_" + s.name + ".png", png);
        const engine::Desktop::View v = engine::Desktop::Letterbox(s.w, s.h);
        EXPECT_NEAR(double(v.w) / v.h, 900.0 / 1600.0, 0.005) << s.name;
        EXPECT_TRUE(v.w == s.w || v.h == s.h) << s.name;  // as large as fits
        EXPECT_LE(std::abs((s.w - v.w) - 2 * v.x), 1) << s.name;  // centred
        EXPECT_LE(std::abs((s.h - v.h) - 2 * v.y), 1) << s.name;
        // The bars are black, and the screen is drawn right up to them on every side.
        EXPECT_EQ(LitShare(img, 0, 0, v.x - 1, s.h), 0) << s.name;
        EXPECT_EQ(LitShare(img, v.x + v.w + 1, 0, s.w, s.h), 0) << s.name;
        EXPECT_EQ(LitShare(img, 0, 0, s.w, v.y - 1), 0) << s.name;
        EXPECT_EQ(LitShare(img, 0, v.y + v.h + 1, s.w, s.h), 0) << s.name;
        EXPECT_GT(LitShare(img, v.x + 1, v.y + 1, v.x + 3, v.y + v.h - 1), 0.9) << s.name;            // left edge
        EXPECT_GT(LitShare(img, v.x + v.w - 3, v.y + 1, v.x + v.w - 1, v.y + v.h - 1), 0.9) << s.name;  // right edge
        EXPECT_GT(LitShare(img, v.x + 1, v.y + 1, v.x + v.w - 1, v.y + 3), 0.9) << s.name;            // top edge
        EXPECT_GT(LitShare(img, v.x + 1, v.y + v.h - 3, v.x + v.w - 1, v.y + v.h - 1), 0.9) << s.name;  // bottom edge
    }
    EXPECT_FALSE(fs::exists(dir_ + "/bar-click-started")) << log;
    EXPECT_TRUE(HasLine(log, "Playing")) << log;
    EXPECT_EQ(log.find("[E]"), std::string::npos) << log;
}

}  // namespace

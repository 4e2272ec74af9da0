// The real game binary around its data folder: one running copy per folder, the folder's
// writes kept inside it, and a start that cannot load its first scene.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class HostBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ashgrove-host-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (holder > 0) {
            ::kill(holder, SIGKILL);
            ::waitpid(holder, nullptr, 0);
        }
        std::error_code ec;
        if (!HasFailure()) fs::remove_all(dir, ec);
    }
    // Runs the binary from `cwd` with its output in `out`; returns the exit code.
    int Run(const std::string& args, std::string& out, const std::string& env = "", const fs::path& cwd = {}) const {
        const fs::path outFile = dir / "out.txt";
        const std::string cmd = "cd '" + (cwd.empty() ? dir : cwd).string() + "' && " + env + " timeout 120 '" +
                                ASHGROVE_BINARY + "' " + args + " >'" + outFile.string() + "' 2>&1";
        const int st = std::system(cmd.c_str());
        out.clear();
        engine::ReadFile(outFile.string(), out);
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    // Starts a copy that plays on until killed, and waits until it is in the lobby.
    void StartHolder(const fs::path& data) {
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        std::string bin = ASHGROVE_BINARY, dataArg = data.string();
        char* argv[] = {bin.data(), const_cast<char*>("--headless"), const_cast<char*>("--data-dir"), dataArg.data(),
                        const_cast<char*>("--dt"), const_cast<char*>("0.05"), nullptr};
        ASSERT_EQ(posix_spawn(&holder, bin.c_str(), &fa, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&fa);
        std::string log;
        for (int i = 0; i < 1200 && log.find("\nReady\n") == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            engine::ReadFile((data / "log.txt").string(), log);
        }
        ASSERT_NE(log.find("\nReady\n"), std::string::npos) << "the first copy did not reach the lobby";
    }
    // Every file in a folder with its size and modification time.
    static std::map<std::string, std::string> Snapshot(const fs::path& folder) {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            std::error_code ec;
            const auto t = fs::last_write_time(e.path(), ec).time_since_epoch().count();
            files[e.path().lexically_relative(folder).string()] =
                std::to_string(e.is_regular_file() ? e.file_size() : 0) + "@" + std::to_string(t);
        }
        return files;
    }

    fs::path dir;
    pid_t holder = -1;
};

TEST_F(HostBinaryTest, ASecondCopyOnTheSameDataFolderLeavesItUntouched) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    StartHolder(data);
    if (HasFatalFailure()) return;
    ::kill(holder, SIGSTOP);  // it holds the folder but writes nothing while we look
    const auto before = Snapshot(data);

    // The headless and the desktop host alike, by an absolute and a relative path.
    for (const std::string& args : {"--headless --frames 30 --data-dir '" + data.string() + "'",
                                    std::string("--data-dir data")}) {
        std::string out;
        EXPECT_EQ(Run(args, out), 2) << args << "\n" << out;
        EXPECT_EQ(out, "ashgrove: the data folder " + data.string() + " is in use by another copy of the game\n");
    }
    EXPECT_EQ(Snapshot(data), before);

    // A copy killed outright leaves no lock behind.
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    holder = -1;
    std::string out;
    ASSERT_EQ(Run("--headless --frames 30 --data-dir data", out), 0) << out;
    std::string log;
    engine::ReadFile((data / "log.txt").string(), log);
    EXPECT_NE(log.find("[Korvane.App.Start] Begin"), std::string::npos);

    // A copy that ended frees the folder, and other folders are free meanwhile.
    StartHolder(data);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Run("--headless --frames 5 --data-dir other", out), 0) << out;
}

// Screenshot paths from a script, with the data folder given relatively, absolutely and through
// a symlink: only what lands inside the folder is written.
TEST_F(HostBinaryTest, ScreenshotsCannotLeaveTheDataFolder) {
    fs::create_directories(dir / "work" / "data");
    fs::create_directories(dir / "outside");
    fs::create_directory_symlink(dir / "outside", dir / "work" / "data" / "out");
    fs::create_symlink(dir / "outside" / "new.png", dir / "work" / "data" / "dangling.png");
    fs::create_directory_symlink(dir / "work" / "data", dir / "alias");
    const fs::path work = dir / "work";

    struct Case {
        std::string shot;
        bool written;
    };
    const Case cases[] = {
        {"../escape.png", false},
        {"shots/../../escape2.png", false},
        {"out/escape3.png", false},
        {"dangling.png", false},
        {dir.string() + "/escape4.png", false},
        {"shots/in.png", true},
        {"shots/../in2.png", true},
    };
    for (const std::string& dataArg : {std::string("data"), (work / "data").string(), (dir / "alias").string()}) {
        for (const Case& c : cases) {
            std::ofstream(dir / "script.txt") << "frames 1\nscreenshot " << c.shot << "\n";
            std::string out;
            const int rc = Run("--headless --data-dir '" + dataArg + "' --script '" + (dir / "script.txt").string() + "'",
                               out, "", work);
            EXPECT_EQ(rc, c.written ? 0 : 1) << dataArg << " " << c.shot << "\n" << out;
            if (!c.written) {
                EXPECT_NE(out.find("is outside the data folder " + (work / "data").string()), std::string::npos) << out;
            }
        }
        EXPECT_TRUE(fs::is_empty(dir / "outside")) << dataArg;
        for (const char* name : {"escape.png", "escape2.png", "escape4.png"}) {
            EXPECT_FALSE(fs::exists(dir / name)) << dataArg << " " << name;
            EXPECT_FALSE(fs::exists(work / name)) << dataArg << " " << name;
        }
        EXPECT_TRUE(fs::exists(work / "data" / "shots" / "in.png")) << dataArg;
        EXPECT_TRUE(fs::exists(work / "data" / "in2.png")) << dataArg;
        fs::remove_all(work / "data" / "shots");
        fs::remove(work / "data" / "in2.png");
    }
}

TEST_F(HostBinaryTest, AFirstSceneThatCannotLoadFailsTheStart) {
    for (const std::string& args : {std::string("--headless --frames 30 --data-dir data"),
                                    std::string("--headless --data-dir data --script /dev/null")}) {
        std::string out;
        EXPECT_EQ(Run(args, out, "ASHGROVE_RESOURCES=/nonexistent"), 1) << out;
        EXPECT_NE(out.find("ashgrove: cannot load the first scene \"Loading\" from the resource folder /nonexistent\n"),
                  std::string::npos)
            << out;
    }
}

}  // namespace

/*
 * Takes the program from its command line to its exit code. Main parses the options, Prepare
 * claims the data folder and sets up clock, log and platform configuration, and the game's own
 * setup follows. Control then passes to the headless loop, a script runner or the desktop runner,
 * and Shutdown undoes the setup. The options and the lock descriptor are shared by the whole
 * process, and the folder must be locked before anything is written to it.
 */
#include "engine/runtime/Host.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/PlatformConfig.h"

namespace engine {

namespace {
HostOptions g_options;

// The data folder is this game's alone while it runs: an advisory lock on a file in it, which
// the system drops with the process however it ends.
constexpr const char* kLockFile = "ashgrove.lock";
// Holds -1 while no lock is held, which is also the case when the folder was accepted without one.
int g_lockFd = -1;

void ReleaseDataFolder() {
    if (g_lockFd >= 0) ::close(g_lockFd);  // closing the only descriptor drops the lock
    g_lockFd = -1;
}

// True means the run may go on, not that a lock was taken. An earlier lock is dropped first, so
// calling this again does not collide with itself.
bool LockDataFolder(const std::string& data, std::string& error) {
    ReleaseDataFolder();
    const std::string path = JoinPath(data, kLockFile);
    // O_CLOEXEC keeps a program started from here from inheriting the descriptor and with it the
    // lock. O_NOFOLLOW makes the open fail if the lock file's name is a symlink.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // flock needs no write access, so an existing lock file that can only be read still guards the
    // folder.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // A folder that nobody may write to needs no guard: a copy on it cannot change anything.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == ENOENT)) return true;
    if (fd < 0) {
        error = "cannot lock the data folder " + data + " (" + std::strerror(errno) + ")";
        return false;
    }
    // LOCK_NB makes a second copy fail at once with EWOULDBLOCK instead of waiting for the first
    // to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may overwrite errno.
        const int err = errno;
        ::close(fd);
        error = err == EWOULDBLOCK ? "the data folder " + data + " is in use by another copy of the game"
                                   : "cannot lock the data folder " + data + " (" + std::strerror(err) + ")";
        return false;
    }
    g_lockFd = fd;
    return true;
}

// The data folder as one absolute path with its symlinks resolved, so that every later
// containment check compares like with like whatever the working folder.
bool SettleDataFolder(const HostOptions& opts, std::string& error) {
    // Confinement is off while the folder changes and comes back only once the resolved path is
    // set and the lock step has passed.
    Paths::ConfineWritesToDataFolder(false);
    if (!opts.dataDir.empty()) Paths::SetPersistentDataPath(opts.dataDir);
    const std::string data = Paths::PersistentDataPath();
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(data, ec);
    // canonical also fails when the path does not exist, so a missing folder and a plain file both
    // end here.
    if (ec || !std::filesystem::is_directory(real, ec)) {
        error = "cannot use the data folder " + data;
        return false;
    }
    Paths::SetPersistentDataPath(real.string());
    if (!LockDataFolder(real.string(), error)) return false;
    Paths::ConfineWritesToDataFolder(true);
    return true;
}
}  // namespace

// The static inside the function is built on first use, so another source file can install its
// runner during static initialisation, whatever order the files are initialised in.
Host::Runner& Host::DesktopRunner() {
    static Runner r;
    return r;
}
Host::Runner& Host::ScriptRunner() {
    static Runner r;
    return r;
}
const HostOptions& Host::options() { return g_options; }

bool Host::Prepare(const HostOptions& opts, std::string& error) {
    g_options = opts;
    MainThread::MarkMainThread();
    Application::SetHeadless(opts.headless);
    // First of all: a second copy on the same folder must leave it untouched.
    if (!SettleDataFolder(opts, error)) return false;
    const std::string& data = Paths::PersistentDataPath();
    if (opts.seed) Random::InitState(static_cast<int>(*opts.seed));
    Physics::Install();
    if (opts.headless) {
        // Without a given time a headless run starts at the current one, and the clock is then
        // fixed; from there FrameLoop::Step moves it by dt if it counts as manual.
        DateTime start = opts.now ? DateTime::ParseExactOrMin(*opts.now, kStoredDateFormat) : Clock::Now();
        Clock::SetFixed(start);
        Debug::SetStdoutEnabled(true);
        Debug::SetLogFile(JoinPath(data, "log.txt"));
    } else {
        Clock::UseSystemTime();
        Debug::SetLogFile(JoinPath(data, "log.txt"));
    }
    // After the log sinks, so that warnings about the file reach them.
    if (!PlatformConfig::Load(opts.platformFile, error)) return false;
    return true;
}

// Without a frame count it runs until a quit is requested. With frames = 3 it steps three times,
// or fewer if a quit comes first, and returns the steps actually run.
long long Host::RunFrames(const HostOptions& opts) {
    long long n = 0;
    while (!Application::isQuitRequested() && (!opts.frames || n < *opts.frames)) {
        FrameLoop::Step(opts.dt);
        ++n;
    }
    return n;
}

// The order matters: quit handlers run while the world still exists, and the folder lock goes
// last, so another copy cannot enter before the world and log are done with.
int Host::Shutdown() {
    Application::NotifyQuit();
    World::Reset();
    MainThread::Clear();
    Debug::SetLogFile("");
    Paths::ConfineWritesToDataFolder(false);
    ReleaseDataFolder();
    return Application::exitCode();
}

bool Host::LoadFirstScene(std::string& error) {
    if (SceneManager::sceneCountInBuildSettings() == 0) {
        error = "no scene in the build list";
        return false;
    }
    SceneManager::LoadSceneNow(0);
    const Scene* scene = SceneManager::GetActiveScene();
    // Success is judged by the result: a scene that ends up active but has no root objects counts
    // as not loaded.
    if (scene && !scene->roots().empty()) return true;
    error = "cannot load the first scene \"" + (scene ? scene->name() : std::string("?")) +
            "\" from the resource folder " + Paths::ResourcePath();
    return false;
}

int Host::RunHeadless(const HostOptions& opts) {
    if (std::string error; !LoadFirstScene(error)) {
        std::fprintf(stderr, "ashgrove: %s\n", error.c_str());
        Shutdown();
        return 1;
    }
    if (!opts.scriptFile.empty()) {
        if (!ScriptRunner()) {
            Debug::LogError("Scripts are not supported by this build");
            Shutdown();
            return 2;
        }
        int rc = ScriptRunner()(opts);
        int quitCode = Shutdown();
        // A runner's own failure wins over the requested exit code: 2 and 3 give 2, while 0 and 3
        // give 3.
        return rc != 0 ? rc : quitCode;
    }
    RunFrames(opts);
    return Shutdown();
}

int Host::Main(int argc, char** argv, const GameSetup& setupGame) {
    std::vector<std::string> args(argv + 1, argv + argc);
    HostOptions opts;
    std::string error;
    if (!ParseHostOptions(args, opts, error)) {
        std::fprintf(stderr, "ashgrove: %s\n", error.c_str());
        return 2;
    }
    if (opts.help) {
        std::fputs(HostUsage().c_str(), stdout);
        return 0;
    }
    if (!Prepare(opts, error)) {
        std::fprintf(stderr, "ashgrove: %s\n", error.c_str());
        return 2;
    }
    // Runs after Prepare, so clock, random seed and data folder are settled, and before any runner
    // loads the first scene, so scenes registered here are in the build list in time.
    if (setupGame) setupGame(opts);
    if (opts.headless) return RunHeadless(opts);
    if (!DesktopRunner()) {
        std::fprintf(stderr, "ashgrove: the desktop window is not built yet; run with --headless\n");
        Shutdown();
        return 1;
    }
    int rc = DesktopRunner()(opts);
    int quitCode = Shutdown();
    return rc != 0 ? rc : quitCode;
}

}  // namespace engine

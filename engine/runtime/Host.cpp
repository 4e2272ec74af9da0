#include "engine/runtime/Host.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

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
}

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
    if (!opts.dataDir.empty()) Paths::SetPersistentDataPath(opts.dataDir);
    const std::string& data = Paths::PersistentDataPath();
    std::error_code ec;
    if (!std::filesystem::is_directory(data, ec)) {
        error = "cannot use the data folder " + data;
        return false;
    }
    if (opts.seed) Random::InitState(static_cast<int>(*opts.seed));
    Physics::Install();
    if (opts.headless) {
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

long long Host::RunFrames(const HostOptions& opts) {
    long long n = 0;
    while (!Application::isQuitRequested() && (!opts.frames || n < *opts.frames)) {
        FrameLoop::Step(opts.dt);
        ++n;
    }
    return n;
}

int Host::Shutdown() {
    Application::NotifyQuit();
    World::Reset();
    MainThread::Clear();
    Debug::SetLogFile("");
    return Application::exitCode();
}

int Host::RunHeadless(const HostOptions& opts) {
    if (SceneManager::sceneCountInBuildSettings() == 0) {
        Debug::LogError("No scene in the build list");
        Shutdown();
        return 1;
    }
    SceneManager::LoadSceneNow(0);
    if (!opts.scriptFile.empty()) {
        if (!ScriptRunner()) {
            Debug::LogError("Scripts are not supported by this build");
            Shutdown();
            return 2;
        }
        int rc = ScriptRunner()(opts);
        int quitCode = Shutdown();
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

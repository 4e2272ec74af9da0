#pragma once
// The game executable's entry: parses the command line, prepares the engine, then runs the
// desktop host (a window) or the headless host (fixed steps, optional automation script).
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/HostOptions.h"

namespace engine {

class Host {
public:
    using GameSetup = std::function<void(const HostOptions&)>;
    using Runner = std::function<int(const HostOptions&)>;

    // Full program: returns the process exit code.
    static int Main(int argc, char** argv, const GameSetup& setupGame);

    // Engine state shared by both hosts: data folder, seed, clock, log sinks.
    static bool Prepare(const HostOptions& opts, std::string& error);
    // Steps frames until `frames` ran (when set) or the application quit; returns frames run.
    static long long RunFrames(const HostOptions& opts);
    // Quit callbacks, then every object torn down. Returns the exit code.
    static int Shutdown();

    static int RunHeadless(const HostOptions& opts);
    // Loads the build list's first scene now. False, with a one-line reason, when that left
    // nothing to run (no build list, a missing or unreadable scene file).
    static bool LoadFirstScene(std::string& error);

    // Installed by the desktop and automation modules when they are linked in.
    static Runner& DesktopRunner();
    static Runner& ScriptRunner();

    static const HostOptions& options();
};

}  // namespace engine

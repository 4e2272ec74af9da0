#pragma once
// Application facts and control: version, product name, platform, frame-rate target, quit.
#include <string>

#include "engine/core/Event.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, LinuxEditor, Android, IPhonePlayer, WindowsPlayer, OSXPlayer };

class Application {
public:
    static const std::string& version();
    static void SetVersion(std::string v);
    static const std::string& productName();
    static const std::string& identifier();
    static RuntimePlatform platform();
    static bool isEditor() { return false; }
    static bool isMobilePlatform() { return false; }
    static bool isHeadless();
    static void SetHeadless(bool headless);

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    static const std::string& persistentDataPath();

    // Asks the host to stop after this frame; quit callbacks run once.
    static void Quit(int exitCode = 0);
    static bool isQuitRequested();
    static int exitCode();
    static void ResetQuit();

    // Raised with the behaviours' OnApplicationQuit, before objects are torn down.
    static Event<>& quitting();
    // Raised with the behaviours' OnApplicationPause.
    static Event<bool>& pauseChanged();
    static void NotifyPause(bool paused);
    static void NotifyQuit();
};

}  // namespace engine

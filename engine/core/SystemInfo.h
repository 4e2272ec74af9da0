#pragma once
// Facts about the device the game runs on, read once from the operating system.
#include <string>

namespace engine {

class SystemInfo {
public:
    // The machine's network name ("unknown" when it has none).
    static const std::string& deviceName();
    // The hardware: machine architecture and kind, e.g. "x86_64 PC".
    static const std::string& deviceModel();
    // Name, release and version of the operating system, e.g. "Linux 6.1.0-18-amd64 #1 SMP ...".
    static const std::string& operatingSystem();
};

}  // namespace engine

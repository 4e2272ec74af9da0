/*
 * Reads the host name and the uname fields once, on the first query, and keeps the default texts
 * for whichever call fails.
 */
#include "engine/core/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

namespace engine {

namespace {

struct Facts {
    std::string name = "unknown";
    std::string model = "unknown PC";
    std::string os = "unknown";
    Facts() {
        // One byte is held back from gethostname, so the zeroed last byte ends the text even if a
        // long name is cut.
        char host[256] = {};
        if (::gethostname(host, sizeof(host) - 1) == 0 && host[0]) name = host;
        utsname u{};
        if (::uname(&u) == 0) {
            model = std::string(u.machine) + " PC";
            os = std::string(u.sysname) + " " + u.release + " " + u.version;
        }
    }
};

const Facts& Get() {
    static const Facts facts;
    return facts;
}

}  // namespace

const std::string& SystemInfo::deviceName() { return Get().name; }
const std::string& SystemInfo::deviceModel() { return Get().model; }
const std::string& SystemInfo::operatingSystem() { return Get().os; }

}  // namespace engine

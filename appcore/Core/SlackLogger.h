#pragma once
// The development error reporter. For now a stub: Init and Send only count, nothing is posted.
#include <string>

namespace Korvane::Core {

class SlackLogger {
public:
    static void Init();
    static void Send(const std::string& condition, const std::string& stackTrace);

    static int InitCount();
    static int SendCount();
    static void ResetCounts();
};

}  // namespace Korvane::Core

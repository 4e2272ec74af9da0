#include "appcore/Core/SlackLogger.h"

#include <atomic>

namespace Korvane::Core {

namespace {
std::atomic<int> g_inits{0};
std::atomic<int> g_sends{0};
}  // namespace

void SlackLogger::Init() { ++g_inits; }
void SlackLogger::Send(const std::string&, const std::string&) { ++g_sends; }
int SlackLogger::InitCount() { return g_inits; }
int SlackLogger::SendCount() { return g_sends; }
void SlackLogger::ResetCounts() {
    g_inits = 0;
    g_sends = 0;
}

}  // namespace Korvane::Core

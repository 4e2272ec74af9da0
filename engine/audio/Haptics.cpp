#include "engine/audio/Haptics.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
bool g_enabled = true;
std::deque<HapticPulse>& Journal() {
    static std::deque<HapticPulse> j;
    return j;
}
}  // namespace

void Haptics::Pulse(float duration, float intensity, float sharpness) {
    if (!g_enabled) return;
    auto& j = Journal();
    j.push_back({duration, intensity, sharpness, Time::frameCount()});
    while (j.size() > 64) j.pop_front();
    char line[96];
    std::snprintf(line, sizeof line, "[Haptics] pulse %gs i=%g s=%g", duration, intensity, sharpness);
    Debug::Log(line);
}

void Haptics::SetEnabled(bool enabled) { g_enabled = enabled; }
bool Haptics::IsEnabled() { return g_enabled; }
const std::deque<HapticPulse>& Haptics::journal() { return Journal(); }
void Haptics::ClearJournal() { Journal().clear(); }

}  // namespace engine

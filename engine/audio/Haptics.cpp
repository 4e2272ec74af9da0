/*
 * Records vibration requests without driving a motor: each accepted pulse is stamped with the
 * current frame, put in one process-wide journal and written to the log. The enabled flag gates
 * new pulses only, so entries made earlier stay readable while it is off.
 */
#include "engine/audio/Haptics.h"

#include <algorithm>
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
    if (j.size() < 64) {
        j.push_back({duration, intensity, sharpness, Time::frameCount()});
    } else {
        // Full: the oldest entry becomes the newest in place (a deque would trade blocks).
        std::rotate(j.begin(), j.begin() + 1, j.end());
        j.back() = {duration, intensity, sharpness, Time::frameCount()};
    }
    // A float printed with %g takes at most 12 characters, so the line fits.
    char line[96];
    std::snprintf(line, sizeof line, "[Haptics] pulse %gs i=%g s=%g", duration, intensity, sharpness);
    Debug::Log(line);
}

void Haptics::SetEnabled(bool enabled) { g_enabled = enabled; }
bool Haptics::IsEnabled() { return g_enabled; }
const std::deque<HapticPulse>& Haptics::journal() { return Journal(); }
void Haptics::ClearJournal() { Journal().clear(); }

}  // namespace engine

#pragma once
// Stand-in for the device's vibration: pulses are logged and kept in a short journal.
#include <deque>

namespace engine {

struct HapticPulse {
    float duration = 0, intensity = 0, sharpness = 0;
    int frame = 0;
};

class Haptics {
public:
    // Logs "[Haptics] pulse 0.05s i=0.5 s=0.5". Nothing happens while disabled.
    static void Pulse(float duration, float intensity, float sharpness);
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // The latest pulses, oldest first (at most 64).
    static const std::deque<HapticPulse>& journal();
    static void ClearJournal();
};

}  // namespace engine

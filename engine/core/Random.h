#pragma once

#include <cstdint>

namespace engine {

// The generator's whole state, for saving and restoring a sequence.
struct RandomState {
    uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    friend bool operator==(const RandomState&, const RandomState&) = default;
};

// The one game-wide generator (xorshift128). Main thread only. Seeded from the clock
// unless InitState is called first.
class Random {
public:
    static void InitState(int seed);

    static RandomState State();
    static void SetState(const RandomState& state);

    static uint32_t NextUInt();

    // [0, 1], both ends inclusive.
    static float value();
    // Between a and b, both ends inclusive; a when a == b; order of a and b does not matter.
    static float Range(float a, float b);
    // [a, b) for a < b; (b, a] for a > b; a when a == b.
    static int Range(int a, int b);

    // Uniform inside the unit disc / ball (radius <= 1), and on the unit sphere.
    static void insideUnitCircle(float& x, float& y);
    static void insideUnitSphere(float& x, float& y, float& z);
    static void onUnitSphere(float& x, float& y, float& z);
};

}  // namespace engine

/*
 * Produces the game's random numbers from one four-word state shared by all callers. NextUInt is
 * the single step that advances it, and the float, integer and geometric helpers draw through it,
 * so a repeated sequence needs the same calls in the same order. The state is seeded from the
 * clocks on the first draw or state read unless a seed or state was set earlier. Nothing here
 * locks.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {
namespace {

struct Generator {
    RandomState s;
    bool seeded = false;
};

Generator g;

void Seed(int seed) {
    // Spread the seed over the four words with the Mersenne-twister initialiser; the
    // result is never all zero since each word after the first adds its index.
    g.s.s0 = static_cast<uint32_t>(seed);
    g.s.s1 = 1812433253u * (g.s.s0 ^ (g.s.s0 >> 30)) + 1u;
    g.s.s2 = 1812433253u * (g.s.s1 ^ (g.s.s1 >> 30)) + 2u;
    g.s.s3 = 1812433253u * (g.s.s2 ^ (g.s.s2 >> 30)) + 3u;
    g.seeded = true;
}

void EnsureSeeded() {
    if (g.seeded) return;
    const auto now = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                     static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Folding the upper half into the lower lets all 64 clock bits affect the 32-bit seed.
    Seed(static_cast<int>(static_cast<uint32_t>(now ^ (now >> 32))));
}

// Uniform in [0, span) without modulo bias (span > 0).
uint32_t Below(uint32_t span) {
    // The high word of the product is the result. With span 6, a draw of 2147483649 gives 3 * 2^32
    // + 6, so the result is 3.
    uint64_t m = static_cast<uint64_t>(Random::NextUInt()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span, 4 for span 6, so products with a low word of 0 to 3 are redrawn
        // and each result keeps equally many draws. The threshold is below span, so the outer test
        // skips the division in most cases for small spans.
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(Random::NextUInt()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

float Signed() { return Random::value() * 2.0f - 1.0f; }

}  // namespace

void Random::InitState(int seed) { Seed(seed); }

RandomState Random::State() {
    EnsureSeeded();
    return g.s;
}

void Random::SetState(const RandomState& state) {
    if (state.s0 == 0 && state.s1 == 0 && state.s2 == 0 && state.s3 == 0) {
        Seed(0);  // an all-zero state would only ever yield zeros
        return;
    }
    g.s = state;
    // Without this, the next draw would seed from the clock and overwrite the restored state.
    g.seeded = true;
}

uint32_t Random::NextUInt() {
    EnsureSeeded();
    RandomState& s = g.s;
    // Must be taken from the oldest word before the shift below overwrites it.
    const uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

float Random::value() {
    // 23 random bits over 2^23 - 1 steps: exactly 0 and exactly 1 are both reachable.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

float Random::Range(float a, float b) {
    // Returns without drawing, so the sequence does not advance.
    if (a == b) return a;
    const float r = a + (b - a) * value();
    // Rounding can carry the sum slightly past an end; min and max are needed because a may be the
    // larger one.
    return std::clamp(r, std::min(a, b), std::max(a, b));
}

int Random::Range(int a, int b) {
    if (a == b) return a;
    if (a < b) {
        // Subtracted in 64 bits because the distance may not fit an int: the full int range gives
        // 4294967295, which still fits uint32_t.
        const auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
        return static_cast<int>(static_cast<int64_t>(a) + Below(span));
    }
    // Range(5, 2) has span 3 and yields 5, 4 or 3, leaving out 2.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(a) - b);
    return static_cast<int>(static_cast<int64_t>(a) - Below(span));
}

void Random::insideUnitCircle(float& x, float& y) {
    // Points of the square that fall outside the disc are drawn again, which keeps the result
    // uniform. The number of draws per call therefore varies.
    for (;;) {
        const float px = Signed(), py = Signed();
        if (px * px + py * py <= 1.0f) {
            x = px;
            y = py;
            return;
        }
    }
}

void Random::insideUnitSphere(float& x, float& y, float& z) {
    for (;;) {
        const float px = Signed(), py = Signed(), pz = Signed();
        if (px * px + py * py + pz * pz <= 1.0f) {
            x = px;
            y = py;
            z = pz;
            return;
        }
    }
}

void Random::onUnitSphere(float& x, float& y, float& z) {
    for (;;) {
        const float px = Signed(), py = Signed(), pz = Signed();
        const float len2 = px * px + py * py + pz * pz;
        // Dropping the cube's corners keeps directions uniform, and the lower bound avoids
        // dividing by a length at or near zero.
        if (len2 <= 1.0f && len2 > 1e-6f) {
            const float inv = 1.0f / std::sqrt(len2);
            x = px * inv;
            y = py * inv;
            z = pz * inv;
            return;
        }
    }
}

}  // namespace engine

/*
 * Implements the scalar helpers, with the integer versions computing in float or double and
 * returning through Truncate. Wrapping rests on the double Repeat, which PingPong and the integer
 * Repeat overloads build on, and range remapping rests on Calc_Percent_Between_A_and_B. The
 * functions keep no state, so calls don't depend on each other.
 */
#include "toolkit/Util/MathUtil.h"

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace Korvane::Util {

namespace {
template <class I, class F>
I Truncate(F v) {
    // NaN must be caught first, since it fails both comparisons below and would reach the cast.
    if (std::isnan(v)) return 0;
    if (v <= static_cast<F>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
    // Converting an out-of-range value is undefined, so limits are tested before the cast. As a
    // float, the int maximum rounds up to 2147483648, which >= still catches.
    if (v >= static_cast<F>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    return static_cast<I>(v);
}

template <class F>
F Clamp01F(F t) {
    return t < F(0) ? F(0) : (t > F(1) ? F(1) : t);
}
}  // namespace

int MathUtil::Lerp(int a, int b, float t) {
    // Subtracting in 64 bits keeps far-apart ends from overflowing: -2000000000 to 2000000000
    // gives 4000000000.
    const float d = static_cast<float>(static_cast<int64_t>(b) - a);
    return Truncate<int>(static_cast<float>(a) + d * Clamp01F(t));
}
int MathUtil::Lerp(int a, int b, double t) {
    const double d = static_cast<double>(static_cast<int64_t>(b) - a);
    return Truncate<int>(a + d * Clamp01F(t));
}
int64_t MathUtil::Lerp(int64_t a, int64_t b, float t) {
    // The ends are converted before subtracting because an int64_t difference could overflow;
    // large values are rounded to float precision.
    const float d = static_cast<float>(b) - static_cast<float>(a);
    return Truncate<int64_t>(static_cast<float>(a) + d * Clamp01F(t));
}
int64_t MathUtil::Lerp(int64_t a, int64_t b, double t) {
    const double d = static_cast<double>(b) - static_cast<double>(a);
    return Truncate<int64_t>(static_cast<double>(a) + d * Clamp01F(t));
}
double MathUtil::Lerp(double a, double b, double t) { return a + (b - a) * Clamp01(t); }

// floor makes negative input wrap upward: Repeat(-1, 5) is -1 + 5 = 4. A zero length gives NaN,
// which the integer overloads turn into 0.
double MathUtil::Repeat(double t, double length) { return Clamp(t - std::floor(t / length) * length, 0.0, length); }
// Folds a period of 2 * length: for t = 7 and length 5, 5 - |7 - 5| = 3. Unlike Repeat, it reaches
// length itself, at t = 5.
double MathUtil::PingPong(double t, double length) { return length - std::abs(Repeat(t, 2 * length) - length); }

int MathUtil::Repeat(int point, int length, bool isMirror) {
    const double r = isMirror ? PingPong(point, length) : Repeat(static_cast<double>(point), static_cast<double>(length));
    return Truncate<int>(r);
}
int64_t MathUtil::Repeat(int64_t point, int64_t length, bool isMirror) {
    const double p = static_cast<double>(point), l = static_cast<double>(length);
    return Truncate<int64_t>(isMirror ? PingPong(p, l) : Repeat(p, l));
}

int MathUtil::DivRem(int a, int b, int& result) {
    if (b == 0) {
        result = a;
        return 0;
    }
    if (b == -1) {  // the smallest value divided by -1 wraps instead of trapping
        result = 0;
        return static_cast<int>(0u - static_cast<uint32_t>(a));
    }
    // Division truncates toward zero, so -7 by 2 gives -3 with remainder -1.
    const int q = a / b;
    result = a - q * b;
    return q;
}
int64_t MathUtil::DivRem(int64_t a, int64_t b, int64_t& result) {
    if (b == 0) {
        result = a;
        return 0;
    }
    if (b == -1) {
        result = 0;
        return static_cast<int64_t>(uint64_t{0} - static_cast<uint64_t>(a));
    }
    const int64_t q = a / b;
    result = a - q * b;
    return q;
}
uint32_t MathUtil::DivRem(uint32_t a, uint32_t b, uint32_t& result) {
    if (b == 0) {
        result = a;
        return 0;
    }
    result = a % b;
    return a / b;
}
uint64_t MathUtil::DivRem(uint64_t a, uint64_t b, uint64_t& result) {
    if (b == 0) {
        result = a;
        return 0;
    }
    result = a % b;
    return a / b;
}
float MathUtil::DivRem(float a, float b, float& result) {
    // Flooring differs from the integer overloads for mixed signs: -7 by 2 gives -4 with remainder
    // 1.
    const float q = std::floor(a / b);
    result = a - q * b;
    return q;
}
double MathUtil::DivRem(double a, double b, double& result) {
    const double q = std::floor(a / b);
    result = a - q * b;
    return q;
}

float MathUtil::SqrDistance(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

float MathUtil::Calc_Bezier(float start, float middle, float end, float factor) {
    // The three weights sum to 1; at factor 0.5 they are 0.25, 0.5 and 0.25.
    const float u = 1.0f - factor;
    return u * u * start + 2.0f * u * factor * middle + factor * factor * end;
}

float MathUtil::Calc_Percent_Between_A_and_B(float a, float b, float factor) {
    // Nearly equal ends would divide by almost zero, so they become a step instead.
    if (engine::Mathf::Approximately(a, b)) return factor < a ? 0.0f : 1.0f;
    // Also works with a above b: from 10 to 0, factor 7.5 gives -2.5 / -10 = 0.25.
    return Clamp01F((factor - a) / (b - a));
}

float MathUtil::Lerp_Percent_Between_A_and_B(float a, float b, float factor, float aValue, float bValue) {
    return aValue + (bValue - aValue) * Calc_Percent_Between_A_and_B(a, b, factor);
}

int MathUtil::PowInt(int value, int pow) {
    // Unsigned arithmetic wraps by definition; squaring gives the same low 32 bits as
    // multiplying pow times.
    uint32_t r = 1;
    uint32_t base = static_cast<uint32_t>(value);
    // Each set bit of the exponent multiplies in the current square: for 3 to the power 5, bits 1
    // and 4 give 3 * 81 = 243.
    for (uint32_t e = pow > 0 ? static_cast<uint32_t>(pow) : 0u; e; e >>= 1) {
        if (e & 1u) r *= base;
        base *= base;
    }
    return static_cast<int>(r);
}

}  // namespace Korvane::Util

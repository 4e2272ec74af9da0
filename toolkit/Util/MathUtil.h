#pragma once
// Scalar helpers: clamping, interpolation, wrapping, Bezier points and range remapping.
// Integer results that a float or double computes are truncated toward zero and saturate at
// the type's limits (NaN gives 0).
#include <cstdint>

#include "engine/math/Vector3.h"

namespace Korvane::Util {

class MathUtil {
public:
    static constexpr double PI_HALF = 1.5707963267948966;
    static constexpr double TAU = 6.283185307179586;
    static constexpr double PHI = 1.618033988749895;
    static constexpr double SQRT2 = 1.4142135623730951;

    static constexpr bool IsOdd(int n) { return (n & 1) != 0; }
    static constexpr bool IsOdd(uint32_t n) { return (n & 1u) != 0; }
    static constexpr bool IsOdd(int64_t n) { return (n & 1) != 0; }
    static constexpr bool IsOdd(uint64_t n) { return (n & 1u) != 0; }

    static constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
    static constexpr int64_t Clamp(int64_t value, int64_t min, int64_t max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr double Clamp(double value, double min, double max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr double Clamp01(double value) { return Clamp(value, 0.0, 1.0); }

    static int Lerp(int a, int b, float t);
    static int Lerp(int a, int b, double t);
    static int64_t Lerp(int64_t a, int64_t b, float t);
    static int64_t Lerp(int64_t a, int64_t b, double t);
    static double Lerp(double a, double b, double t);

    static double Repeat(double t, double length);
    static double PingPong(double t, double length);
    static int Repeat(int point, int length, bool isMirror);
    static int64_t Repeat(int64_t point, int64_t length, bool isMirror);

    // Truncated quotient; `result` = a - quotient * b. A zero divisor gives 0 and result a.
    static int DivRem(int a, int b, int& result);
    static int64_t DivRem(int64_t a, int64_t b, int64_t& result);
    static uint32_t DivRem(uint32_t a, uint32_t b, uint32_t& result);
    static uint64_t DivRem(uint64_t a, uint64_t b, uint64_t& result);
    // Floored quotient; `result` = a - quotient * b.
    static float DivRem(float a, float b, float& result);
    static double DivRem(double a, double b, double& result);

    static float SqrDistance(engine::Vector3 a, engine::Vector3 b);

    // Quadratic Bezier; factor not clamped.
    static float Calc_Bezier(float start, float middle, float end, float factor);
    // Where factor lies between a and b, clamped to 0..1 (a step at a when a and b meet).
    static float Calc_Percent_Between_A_and_B(float a, float b, float factor);
    // Maps factor from a..b onto aValue..bValue, clamped.
    static float Lerp_Percent_Between_A_and_B(float a, float b, float factor, float aValue, float bValue);

    // value to the power pow with wrapping 32-bit multiplication; 1 when pow <= 0.
    static int PowInt(int value, int pow);
};

}  // namespace Korvane::Util

/*
 * Stateless float and int math helpers for game code, mostly inline. Argument types select the
 * float or int version, and mixed arguments are converted to float. The angle functions share one
 * path: Repeat wraps a difference, DeltaAngle makes it signed, and the interpolating and stepping
 * functions add that to the current angle. Conversions to int go through ToInt, which gives bad
 * input a defined result.
 */
#pragma once

#include <cmath>
#include <initializer_list>
#include <limits>
#include <type_traits>

namespace engine {

// Nearest integer, exact halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double value);
// Nearest integer, exact halves away from zero (2.5 -> 3, -2.5 -> -3).
double RoundAwayFromZero(double value);

namespace detail {
// Mixed argument lists such as Clamp(f, 0, 1) resolve to the float overload, as game code expects.
template <class... T>
concept MixedFloatArgs = (std::is_arithmetic_v<T> && ...) && (std::is_floating_point_v<T> || ...) &&
                         !(std::is_same_v<T, float> && ...);
}  // namespace detail

struct Mathf {
    static constexpr float PI = 3.14159274f;
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    static constexpr float Rad2Deg = 1.0f / Deg2Rad;
    // Smallest positive (denormal) float.
    static constexpr float Epsilon = 1.401298E-45f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static float Abs(float f) { return std::fabs(f); }
    static constexpr int Abs(int v) { return v < 0 ? -v : v; }

    // When a comparison involves NaN it is false and b is returned, so the order of arguments
    // matters: Min(NaN, 1) is 1 but Min(1, NaN) is NaN. Max behaves the same way.
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    // Without this overload, Min(1, 0.5f) would be ambiguous between the int and float versions.
    // Calls with double arguments also land here and lose precision to float.
    template <class A, class B>
        requires detail::MixedFloatArgs<A, B>
    static constexpr float Min(A a, B b) { return Min(static_cast<float>(a), static_cast<float>(b)); }
    template <class A, class B>
        requires detail::MixedFloatArgs<A, B>
    static constexpr float Max(A a, B b) { return Max(static_cast<float>(a), static_cast<float>(b)); }
    // Empty lists give 0.
    static constexpr float Min(std::initializer_list<float> values) { return Reduce(values, true); }
    static constexpr int Min(std::initializer_list<int> values) { return Reduce(values, true); }
    static constexpr float Max(std::initializer_list<float> values) { return Reduce(values, false); }
    static constexpr int Max(std::initializer_list<int> values) { return Reduce(values, false); }

    // Expects min <= max. A NaN value fails both comparisons and comes back unchanged, so callers
    // that need a number must test for it.
    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    template <class V, class A, class B>
        requires detail::MixedFloatArgs<V, A, B>
    static constexpr float Clamp(V value, A min, B max) {
        return Clamp(static_cast<float>(value), static_cast<float>(min), static_cast<float>(max));
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    // A t outside [0, 1] extrapolates beyond the ends.
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Works for descending ranges too: a = 10, b = 0, value = 2.5 gives -7.5 / -10 = 0.75. An
    // empty range gives 0 instead of dividing by zero.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    static float MoveTowards(float current, float target, float maxDelta) {
        // Returning the target itself avoids overshoot and rounding residue. From 1 towards 10
        // with maxDelta 3, the distance 9 is larger, so the result is 4.
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        // The cubic has zero slope at both ends. For t = 0.25 it gives -0.03125 + 0.1875 =
        // 0.15625.
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }

    // Critically damped spring towards target; deltaTime is the frame step.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float deltaTime, float maxSpeed = Infinity);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float deltaTime, float maxSpeed = Infinity);

    // Wraps t into [0, length).
    static float Repeat(float t, float length) {
        // Using floor rather than truncation makes negatives wrap upwards: -30 with length 360
        // gives -30 + 360 = 330. The clamp catches results that float rounding pushes just outside
        // the range.
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // Rises to length and falls back over a period of twice the length. With length 5, t = 7 gives
    // 5 - |7 - 5| = 3.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }
    // Shortest signed difference in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        // From 350 to 10 the raw difference -340 wraps to 20. From 10 to 350 it is 340, which the
        // next line turns into -20; exactly 180 stays positive.
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    // The result is not wrapped: halfway from 350 to 10 is 360.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float delta = DeltaAngle(current, target);
        // Returns the target as the caller wrote it. Going from 350 to 10 ends at 10, whereas
        // current + delta would be 370.
        if (-maxDelta < delta && delta < maxDelta) return target;
        // The step aims at current + delta so that it takes the short way round: 350 towards 10
        // with maxDelta 5 gives 355, not 345.
        return MoveTowards(current, current + delta, maxDelta);
    }
    // Equal within a relative tolerance of 1e-6 (absolute for values near zero).
    static bool Approximately(float a, float b) {
        // The Epsilon term keeps the tolerance above zero, since the strict comparison would
        // otherwise reject 0 against 0.
        return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    // Zero counts as positive, so the result is never 0.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float p) { return std::exp(p); }
    static float Log(float f) { return std::log(f); }
    // Change of base: Log(8, 2) is about 3.
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    static float Round(float f) { return static_cast<float>(RoundHalfEven(f)); }
    // Rounds towards negative infinity, so -1.5 gives -2 where a plain cast would give -1.
    static int FloorToInt(float f) { return ToInt(std::floor(f)); }
    static int CeilToInt(float f) { return ToInt(std::ceil(f)); }
    static int RoundToInt(float f) { return ToInt(RoundHalfEven(f)); }

    // 0 is not a power of two here.
    static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    // Smallest power of two >= value; 0 for values <= 0.
    static constexpr int NextPowerOfTwo(int value) {
        if (value <= 0) return 0;
        // Subtracting one first lets exact powers map to themselves. For 5, v is 4 (binary 100),
        // the shifts fill it to 7, and adding one gives 8; for 8, v is already 7 and the result is
        // 8.
        unsigned v = static_cast<unsigned>(value) - 1u;
        v |= v >> 1;
        v |= v >> 2;
        v |= v >> 4;
        v |= v >> 8;
        // By now every bit below the highest set bit is also set, which covers all 32 bits.
        v |= v >> 16;
        return static_cast<int>(v + 1u);
    }
    // Ties go to the larger power.
    static constexpr int ClosestPowerOfTwo(int value) {
        // The largest power of two an int can hold; returning early keeps NextPowerOfTwo from
        // going past it.
        if (value >= (1 << 30)) return 1 << 30;
        int next = NextPowerOfTwo(value);
        int prev = next >> 1;
        // For 5 the distances are 1 and 3, giving 4. For 6 both are 2, so the strict comparison
        // picks 8.
        return (value - prev < next - value) ? prev : next;
    }

private:
    // NaN and out-of-range values give INT_MIN, as the hardware conversion does, instead of undefined behaviour.
    static int ToInt(double v) {
        // Both limits are exact in double, and the upper one is excluded because it is one more
        // than the largest int. NaN fails the comparisons and takes the fallback.
        return (v >= -2147483648.0 && v < 2147483648.0) ? static_cast<int>(v) : std::numeric_limits<int>::min();
    }
    template <class T>
    static constexpr T Reduce(std::initializer_list<T> values, bool min) {
        if (values.size() == 0) return T{};
        // Starting from the first element rather than zero keeps the maximum of an all-negative
        // list correct: {-3, -1} gives -1.
        T r = *values.begin();
        for (T v : values) r = min ? (v < r ? v : r) : (v > r ? v : r);
        return r;
    }
};

}  // namespace engine

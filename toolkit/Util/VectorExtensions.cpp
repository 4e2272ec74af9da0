/*
 * Component-wise arithmetic, clamping and interpolation for float and integer vectors, all without
 * stored state. Integer division and remainder go through MathUtil::DivRem one component at a
 * time, while the float versions use plain division and std::fmod. Clamping and Lerp share the
 * scalar helpers at the top, so their edge cases are the same for each vector size.
 */
#include "toolkit/Util/VectorExtensions.h"

#include <cmath>

#include "toolkit/Util/MathUtil.h"

namespace Korvane::Util {

namespace {
int Div(int a, int b) {
    int r = 0;
    return MathUtil::DivRem(a, b, r);
}
int Rem(int a, int b) {
    int r = 0;
    MathUtil::DivRem(a, b, r);
    return r;
}
// The lower bound is tested first, so with crossed bounds such as lo = 5, hi = 2 the value 3 gives
// 5 and 6 gives 2. NaN fails both tests and passes through unchanged.
float Clamp1(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01f(float t) { return Clamp1(t, 0.0f, 1.0f); }
}  // namespace

using V2 = engine::Vector2;
using V3 = engine::Vector3;
using V4 = engine::Vector4;
using V2I = engine::Vector2Int;
using V3I = engine::Vector3Int;

V3 VectorExtensions::Multiply(V3 a, V3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
V4 VectorExtensions::Multiply(V4 a, V4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }

// No check for zero: a zero component in `b` gives infinity, or NaN for 0 / 0, in that component
// alone.
V3 VectorExtensions::Divide(V3 a, V3 b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
V4 VectorExtensions::Divide(V4 a, V4 b) { return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w}; }
V2I VectorExtensions::Divide(V2I a, V2I b) { return {Div(a.x, b.x), Div(a.y, b.y)}; }
V3I VectorExtensions::Divide(V3I a, V3I b) { return {Div(a.x, b.x), Div(a.y, b.y), Div(a.z, b.z)}; }

// std::fmod keeps the sign of the dividend, so -5.5 by 2 gives -1.5; a zero divisor gives NaN.
V2 VectorExtensions::Remainder(V2 a, V2 b) { return {std::fmod(a.x, b.x), std::fmod(a.y, b.y)}; }
V3 VectorExtensions::Remainder(V3 a, V3 b) { return {std::fmod(a.x, b.x), std::fmod(a.y, b.y), std::fmod(a.z, b.z)}; }
V4 VectorExtensions::Remainder(V4 a, V4 b) {
    return {std::fmod(a.x, b.x), std::fmod(a.y, b.y), std::fmod(a.z, b.z), std::fmod(a.w, b.w)};
}
V2I VectorExtensions::Remainder(V2I a, V2I b) { return {Rem(a.x, b.x), Rem(a.y, b.y)}; }
V3I VectorExtensions::Remainder(V3I a, V3I b) { return {Rem(a.x, b.x), Rem(a.y, b.y), Rem(a.z, b.z)}; }

// `a` and `b` are copies, so `result` may be the same variable as either argument without
// upsetting the division that follows.
V2I VectorExtensions::DivRem(V2I a, V2I b, V2I& result) {
    result = Remainder(a, b);
    return Divide(a, b);
}
V3I VectorExtensions::DivRem(V3I a, V3I b, V3I& result) {
    result = Remainder(a, b);
    return Divide(a, b);
}

// No square root is taken, so compare the result with a squared range: (1, 2) to (4, 6) gives 25,
// for a distance of 5.
float VectorExtensions::SqrDistance(V2 a, V2 b) { return (b - a).sqrMagnitude(); }
float VectorExtensions::SqrDistance(V3 a, V3 b) { return (b - a).sqrMagnitude(); }
float VectorExtensions::SqrDistance(V4 a, V4 b) {
    const V4 d(b.x - a.x, b.y - a.y, b.z - a.z, b.w - a.w);
    return d.sqrMagnitude();
}

// Quadratic curve whose three weights sum to 1; at 0.5 they are 0.25, 0.5 and 0.25. `factor` is
// not clamped, so values outside 0 to 1 continue past the end points.
V3 VectorExtensions::CalcBezier(V3 start, V3 middle, V3 end, float factor) {
    const float u = 1.0f - factor;
    return start * (u * u) + middle * (2.0f * u * factor) + end * (factor * factor);
}

V3 VectorExtensions::CalcBezier(V3 start, V3 middle1, V3 middle2, V3 end, float factor) {
    const float t = factor, u = 1.0f - factor;
    return start * (u * u * u) + middle1 * (3.0f * u * u * t) + middle2 * (3.0f * u * t * t) + end * (t * t * t);
}

V2 VectorExtensions::Clamp(V2 v, V2 lo, V2 hi) { return {Clamp1(v.x, lo.x, hi.x), Clamp1(v.y, lo.y, hi.y)}; }
V3 VectorExtensions::Clamp(V3 v, V3 lo, V3 hi) {
    return {Clamp1(v.x, lo.x, hi.x), Clamp1(v.y, lo.y, hi.y), Clamp1(v.z, lo.z, hi.z)};
}
V4 VectorExtensions::Clamp(V4 v, V4 lo, V4 hi) {
    return {Clamp1(v.x, lo.x, hi.x), Clamp1(v.y, lo.y, hi.y), Clamp1(v.z, lo.z, hi.z), Clamp1(v.w, lo.w, hi.w)};
}
V2 VectorExtensions::Clamp01(V2 v) { return {Clamp01f(v.x), Clamp01f(v.y)}; }
V3 VectorExtensions::Clamp01(V3 v) { return {Clamp01f(v.x), Clamp01f(v.y), Clamp01f(v.z)}; }
V4 VectorExtensions::Clamp01(V4 v) { return {Clamp01f(v.x), Clamp01f(v.y), Clamp01f(v.z), Clamp01f(v.w)}; }

// Clamping t keeps the result between the end points: t = 1.5 acts as 1 and -2 as 0.
V2 VectorExtensions::Lerp(V2 a, V2 b, float t) { return a + (b - a) * Clamp01f(t); }
V3 VectorExtensions::Lerp(V3 a, V3 b, float t) { return a + (b - a) * Clamp01f(t); }
V4 VectorExtensions::Lerp(V4 a, V4 b, float t) {
    t = Clamp01f(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

}  // namespace Korvane::Util

#pragma once
// Component-wise vector arithmetic, Bezier points, clamping and interpolation.
// Integer division truncates toward zero; a zero divisor gives 0 (and the remainder a).
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Korvane::Util {

class VectorExtensions {
public:
    using Vector2 = engine::Vector2;
    using Vector3 = engine::Vector3;
    using Vector4 = engine::Vector4;
    using Vector2Int = engine::Vector2Int;
    using Vector3Int = engine::Vector3Int;

    static Vector3 Multiply(Vector3 a, Vector3 b);
    static Vector4 Multiply(Vector4 a, Vector4 b);

    static Vector3 Divide(Vector3 a, Vector3 b);
    static Vector4 Divide(Vector4 a, Vector4 b);
    static Vector2Int Divide(Vector2Int a, Vector2Int b);
    static Vector3Int Divide(Vector3Int a, Vector3Int b);

    // Floats: fmodf per component (sign of a). Integers: a - (a / b) * b.
    static Vector2 Remainder(Vector2 a, Vector2 b);
    static Vector3 Remainder(Vector3 a, Vector3 b);
    static Vector4 Remainder(Vector4 a, Vector4 b);
    static Vector2Int Remainder(Vector2Int a, Vector2Int b);
    static Vector3Int Remainder(Vector3Int a, Vector3Int b);

    static Vector2Int DivRem(Vector2Int a, Vector2Int b, Vector2Int& result);
    static Vector3Int DivRem(Vector3Int a, Vector3Int b, Vector3Int& result);

    static float SqrDistance(Vector2 a, Vector2 b);
    static float SqrDistance(Vector3 a, Vector3 b);
    static float SqrDistance(Vector4 a, Vector4 b);

    // Quadratic and cubic Bezier points; factor not clamped.
    static Vector3 CalcBezier(Vector3 start, Vector3 middle, Vector3 end, float factor);
    static Vector3 CalcBezier(Vector3 start, Vector3 middle1, Vector3 middle2, Vector3 end, float factor);

    static Vector2 Clamp(Vector2 value, Vector2 min, Vector2 max);
    static Vector3 Clamp(Vector3 value, Vector3 min, Vector3 max);
    static Vector4 Clamp(Vector4 value, Vector4 min, Vector4 max);
    static Vector2 Clamp01(Vector2 value);
    static Vector3 Clamp01(Vector3 value);
    static Vector4 Clamp01(Vector4 value);

    // a + (b - a) * clamp01(t)
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    static Vector4 Lerp(Vector4 a, Vector4 b, float t);
};

}  // namespace Korvane::Util

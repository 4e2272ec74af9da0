#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// 4x4 matrix acting on column vectors, stored column-major: e[col * 4 + row].
struct Matrix4x4 {
    // Default construction gives the identity.
    float e[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr Matrix4x4() = default;
    // From four columns.
    constexpr Matrix4x4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3)
        : e{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    constexpr float& operator()(int row, int col) { return e[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return e[col * 4 + row]; }
    constexpr float& m(int row, int col) { return e[col * 4 + row]; }
    constexpr float m(int row, int col) const { return e[col * 4 + row]; }
    // Column-major flat index, 0..15.
    constexpr float& operator[](int index) { return e[index]; }
    constexpr float operator[](int index) const { return e[index]; }
    constexpr const float* data() const { return e; }

    static constexpr Matrix4x4 identity() { return {}; }
    static constexpr Matrix4x4 zero() { return {Vector4(), Vector4(), Vector4(), Vector4()}; }

    static Matrix4x4 TRS(Vector3 pos, Quaternion rot, Vector3 scale);
    static Matrix4x4 Translate(Vector3 v);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 v);
    // Clip-space projections in the OpenGL convention: the view looks down -z, depth maps to [-1, 1].
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    // Places an object at `from` facing `to` (its +z toward the target): TRS(from, LookRotation(to - from, up), 1).
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);

    // Zero matrix when singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    bool isIdentity() const;

    // Full projective transform (divides by w).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform, ignores the bottom row.
    Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
                m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
                m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3)};
    }
    Vector3 MultiplyVector(Vector3 v) const {
        return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z, m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
                m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
    }

    constexpr Vector4 GetColumn(int c) const { return {e[c * 4], e[c * 4 + 1], e[c * 4 + 2], e[c * 4 + 3]}; }
    constexpr Vector4 GetRow(int r) const { return {e[r], e[4 + r], e[8 + r], e[12 + r]}; }
    constexpr void SetColumn(int c, Vector4 v) {
        e[c * 4] = v.x; e[c * 4 + 1] = v.y; e[c * 4 + 2] = v.z; e[c * 4 + 3] = v.w;
    }
    constexpr void SetRow(int r, Vector4 v) { e[r] = v.x; e[4 + r] = v.y; e[8 + r] = v.z; e[12 + r] = v.w; }
    constexpr Vector3 GetPosition() const { return {e[12], e[13], e[14]}; }
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
inline Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    Vector4 r;
    for (int row = 0; row < 4; ++row) r[row] = a(row, 0) * v.x + a(row, 1) * v.y + a(row, 2) * v.z + a(row, 3) * v.w;
    return r;
}
// Column by column with the approximate vector comparison.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

}  // namespace engine

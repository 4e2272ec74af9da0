/*
 * Moves, turns, measures, projects and smooths float vectors. SlerpUnclamped and RotateTowards
 * share one scheme: split both inputs into length and direction, step the length, and have
 * TurnToward rotate the direction. Inputs too short to have a direction take a straight-line path
 * instead. SmoothDamp keeps no state of its own; the caller stores the velocity and passes it back
 * on each step.
 */
#include "engine/math/Vector3.h"

namespace engine {

namespace {

// Turns unit vector `from` by `angle` radians in the plane toward unit vector `to`.
// For opposite vectors any perpendicular plane will do; prefer turning about up.
Vector3 TurnToward(Vector3 from, Vector3 to, float angle) {
    Vector3 axis = Vector3::Cross(from, to);
    if (axis.sqrMagnitude() < 1e-12f) {
        // Parallel inputs have a zero cross product and so define no plane. For from = +z this
        // gives (0, 1, 0); the second try covers from along x, where this product is zero too.
        axis = Vector3::Cross(from, Vector3::right());
        if (axis.sqrMagnitude() < 1e-12f) axis = Vector3::Cross(from, Vector3::up());
    }
    axis.Normalize();
    // Rodrigues; axis is perpendicular to from, so the axial term vanishes.
    return from * std::cos(angle) + Vector3::Cross(axis, from) * std::sin(angle);
}

}  // namespace

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 to = target - current;
    float sqDist = to.sqrMagnitude();
    // A negative step must skip the arrival test, since its square would look like a positive
    // reach; it then moves away from target. The zero test keeps the division below from a zero
    // distance.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    float dist = std::sqrt(sqDist);
    return current + to / dist * maxDistanceDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    // Rounding can push the quotient just past 1, where acos gives NaN.
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sq = Dot(onNormal, onNormal);
    if (sq < Mathf::Epsilon) return zero();
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    float sq = Dot(planeNormal, planeNormal);
    if (sq < Mathf::Epsilon) return v;
    return v - planeNormal * (Dot(v, planeNormal) / sq);
}

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    float la = a.magnitude(), lb = b.magnitude();
    if (la < kEpsilon || lb < kEpsilon) return LerpUnclamped(a, b, t);
    Vector3 da = a / la, db = b / lb;
    float length = la + (lb - la) * t;
    float dot = Mathf::Clamp(Dot(da, db), -1.0f, 1.0f);
    // Nearly equal directions give too short a cross product for an axis, so they are blended
    // straight and rescaled.
    if (dot > 0.9999999f) return LerpUnclamped(da, db, t).normalized() * length;
    return TurnToward(da, db, std::acos(dot) * t) * length;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta) {
    float la = current.magnitude(), lb = target.magnitude();
    if (la < kEpsilon || lb < kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3 da = current / la, db = target / lb;
    float length = Mathf::MoveTowards(la, lb, maxMagnitudeDelta);
    float angle = std::acos(Mathf::Clamp(Dot(da, db), -1.0f, 1.0f));
    if (angle <= maxRadiansDelta || angle < 1e-6f) return db * length;
    return TurnToward(da, db, maxRadiansDelta) * length;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Rational approximation of e^-x. With smoothTime 0.5, omega is 4; with deltaTime 0.1, x is
    // 0.4 and the result is 0.670, matching e^-0.4.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    float sq = change.sqrMagnitude();
    if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
    // When the gap was cut to maxChange this is a nearer point than the real target, which
    // originalTo keeps for the overshoot test.
    target = current - change;
    Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    Vector3 output = target + (change + temp) * exp;
    // Never overshoot the target.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        // The velocity is cleared along with the snap, or the next call would carry it past the
        // target.
        output = originalTo;
        currentVelocity = zero();
    }
    return output;
}

}  // namespace engine

/*
 * Checks scalar helpers, vectors, quaternions and matrices against hand-worked values and against
 * each other. The later groups lean on the earlier ones: angle checks use the scalar wrap-around
 * helpers, and matrix results are compared with the same transform done by quaternion and vector.
 * Together they fix the conventions: y is up, z is forward, Euler angles are in degrees and
 * applied z, then x, then y, and projection looks down -z. Exact comparison is kept for results
 * that should land on a value, and the helpers below supply tolerances for results that carry
 * rounding error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Math.h"

using namespace engine;

namespace {

// Comparing axis by axis makes a failure name the component that is off. The default tolerance
// suits results that have been through sines, cosines or square roots.
void ExpectVecNear(Vector3 actual, Vector3 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Same rotation (q and -q are the same rotation).
void ExpectSameRotation(Quaternion a, Quaternion b, float tolDeg = 0.01f) {
    // The components are printed because the angle alone would not show which of the two is wrong.
    EXPECT_LT(Quaternion::Angle(a, b), tolDeg) << "a=(" << a.x << "," << a.y << "," << a.z << "," << a.w << ") b=("
                                               << b.x << "," << b.y << "," << b.z << "," << b.w << ")";
}

float WrapDeg(float d) {
    // fmod keeps the sign of its input, so -150 stays -150 and needs one more turn to become 210.
    d = std::fmod(d, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

// Difference of two angles in degrees, modulo 360.
float AngleDiff(float a, float b) { return std::fabs(Mathf::DeltaAngle(a, b)); }

}  // namespace

// ---------------------------------------------------------------- Mathf

TEST(Mathf, RoundingHalvesToEven) {
    struct Case { float in; float expected; };
    // Ties go to the even neighbour on both sides of zero: 2.5 gives 2, 3.5 gives 4, -2.5 gives
    // -2. 1e9f is exact as a float and fits an int, so it must pass through unchanged.
    for (Case c : std::vector<Case>{{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4}, {0.5f, 0}, {1.5f, 2},
                                    {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {1e9f, 1e9f}}) {
        EXPECT_EQ(Mathf::Round(c.in), c.expected) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.expected)) << c.in;
        EXPECT_EQ(RoundHalfEven(c.in), c.expected) << c.in;
    }
    // A result of -0.0 would also pass here, since it compares equal to 0.0.
    EXPECT_EQ(RoundHalfEven(-0.5), 0.0);
}

TEST(Mathf, RoundAwayFromZero) {
    struct Case { double in; double expected; };
    // Only ties differ from the half-to-even rule: 2.5 gives 3 here and 2 there, while 2.4 and
    // -2.6 go to the nearest integer either way.
    for (Case c : std::vector<Case>{{2.5, 3}, {-2.5, -3}, {0.5, 1}, {3.5, 4}, {2.4, 2}, {-2.6, -3}})
        EXPECT_EQ(RoundAwayFromZero(c.in), c.expected) << c.in;
}

TEST(Mathf, ScalarHelpers) {
    // Zero counts as positive, so the result is 1 and not 0.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    // Repeat stays within the length for negative input, giving 2, where fmod would give -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.0f, 3.0f), 1.0f);
    // The value runs up to 3 and then back: 4 is one past the turn, so it reads 2.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    // An exact half turn could be either sign; it is reported as +180.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
    // Half of the 20 degree short way is added to 350, and the result is not wrapped, so it is 360
    // and not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // When the step covers the whole gap, the target comes back as it was passed, 10 and not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(1.0f, 2.0f, 0.25f), 1.25f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(1.0f, 2.0f, 5.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // An empty range has no position within it, so the answer is 0 and not a division by zero.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    // A purely relative tolerance shrinks to nothing at zero, and a strict comparison against it
    // would reject two equal zeros.
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // Mixed int/float arguments pick the float overload.
    EXPECT_FLOAT_EQ(Mathf::Clamp(0.5f, 0, 1), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::Max(0, 0.25f), 0.25f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_EQ(Mathf::Max({1, 5, 3}), 5);
    EXPECT_FLOAT_EQ(Mathf::Min({2.0f, -1.0f, 3.0f}), -1.0f);
    // Flooring moves toward negative infinity; a plain cast would give 0.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(0.1f), 1);
}

TEST(Mathf, PowersOfTwo) {
    EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
    EXPECT_TRUE(Mathf::IsPowerOfTwo(1));
    EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(6));
    struct Case { int in, next, closest; };
    // 5 is one away from 4 and three from 8, so the closest is 4. 6 is equally far from both and
    // goes up. Zero stays 0 in both functions, although it is not a power of two.
    for (Case c : std::vector<Case>{{0, 0, 0}, {1, 1, 1}, {5, 8, 4}, {6, 8, 8}, {7, 8, 8}, {8, 8, 8}, {100, 128, 128},
                                    {1000, 1024, 1024}}) {
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.in), c.next) << c.in;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.in), c.closest) << c.in;
    }
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    float x = 0.0f, v = 0.0f, prev = 0.0f;
    const float dt = 1.0f / 60.0f;
    // 300 steps of 1/60 make five seconds, over sixteen times the smooth time of 0.3, so the value
    // has settled. The velocity v is passed back in on each step; without it the motion would
    // start again from rest.
    for (int i = 0; i < 300; ++i) {
        x = Mathf::SmoothDamp(x, 10.0f, v, 0.3f, dt);
        ASSERT_LE(x, 10.0f);
        ASSERT_GE(x, prev);
        prev = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    EXPECT_NEAR(v, 0.0f, 1e-2f);

    // maxSpeed caps the step.
    x = 0.0f;
    // The earlier run left its own velocity in v, which would carry over into this one.
    v = 0.0f;
    for (int i = 0; i < 30; ++i) {
        float before = x;
        x = Mathf::SmoothDamp(x, 100.0f, v, 0.1f, dt, 2.0f);
        // At 2 units per second a step covers at most 2/60, about 0.033. The extra 1% allows for
        // float rounding.
        EXPECT_LE(x - before, 2.0f * dt * 1.01f);
    }

    // A zero step at the target stays finite.
    v = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, v, 0.3f, 0.0f), 5.0f);
    // A NaN left in the velocity would spread to the next call, even if this position looked
    // right.
    EXPECT_FALSE(std::isnan(v));

    // Angles take the short way round.
    float a = 350.0f, av = 0.0f;
    for (int i = 0; i < 300; ++i) a = Mathf::SmoothDampAngle(a, 10.0f, av, 0.2f, dt);
    // From 350 the short way to 10 is +20, and the angle is not wrapped on the way, so it settles
    // at 370.
    EXPECT_NEAR(a, 370.0f, 1e-2f);
}

// ---------------------------------------------------------------- vectors

TEST(Vector, EqualityIsApproximate) {
    // A difference of about 1e-6 counts as equal and one of about 1e-4 does not, so the tolerance
    // lies between them. EXPECT_EQ on vectors in these tests uses this same comparison.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000001f));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.0001f));
    EXPECT_TRUE(Vector2(1, 2) == Vector2(1.000001f, 2));
    EXPECT_TRUE(Vector2(1, 2) != Vector2(1.0001f, 2));
}

TEST(Vector, BasicsAndConversions) {
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f));
    // A vector this short has no dependable direction, so it normalizes to zero instead of being
    // scaled up to length 1.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
    EXPECT_FLOAT_EQ(Vector3(3, 0, 4).magnitude(), 5.0f);
    // The conversions are implicit both ways: z is filled with 0 going up and dropped coming down.
    Vector3 from2 = Vector2(1, 2);
    EXPECT_EQ(from2, Vector3(1, 2, 0));
    Vector2 to2 = Vector3(1, 2, 3);
    EXPECT_EQ(to2, Vector2(1, 2));
    EXPECT_EQ(Vector3(1, 2, 3)[2], 3.0f);
    EXPECT_EQ(Vector2Int(2, 3) + Vector2Int(1, 1), Vector2Int(3, 4));
    // Halves go to even for each component, so 2.5 gives 2 while 3.5 gives 4.
    EXPECT_EQ(Vector2Int::RoundToInt(Vector2(2.5f, 3.5f)), Vector2Int(2, 4));
    Vector3 fromInt = Vector3Int(1, 2, 3);
    EXPECT_EQ(fromInt, Vector3(1, 2, 3));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3)), Vector4(1, 2, 3, 0));
}

TEST(Vector, AnglesProjectionsAndClamping) {
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f);
    // A zero vector has no direction; the angle is defined as 0 and must not become NaN.
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::zero(), Vector3::right()), 0.0f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::back()), 180.0f, 1e-4f);
    // A positive turn about up goes from +z toward +x.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f);
    // In 2D a positive angle is counter-clockwise, from +x toward +y.
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f);
    EXPECT_EQ(Vector2::Perpendicular(Vector2::right()), Vector2::up());

    // The length of the axis cancels out: the dot product 15 over the squared length 25, times 5,
    // gives 3.
    EXPECT_EQ(Vector3::Project(Vector3(2, 3, 4), Vector3(0, 5, 0)), Vector3(0, 3, 0));
    EXPECT_EQ(Vector3::Project(Vector3(2, 3, 4), Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(2, 3, 4), Vector3::up()), Vector3(2, 0, 4));
    // Only the part along the normal flips: (1, -1, 0) - 2 * (-1) * (0, 1, 0) = (1, 1, 0).
    EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0));
    EXPECT_EQ(Vector2::Reflect(Vector2(1, -1), Vector2::up()), Vector2(1, 1));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 0, 10), 2), Vector3(0, 0, 2));
    // A vector already within the limit is left alone, not stretched to it.
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 0, 1), 2), Vector3(0, 0, 1));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(0, 0, 10), 3), Vector3(0, 0, 3));
    // A step of 3 over a distance of 1 stops at the target.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(0, 0, 1), 3), Vector3(0, 0, 1));
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero(), Vector2(10, 0), 3), Vector2(3, 0));
}

TEST(Vector, SlerpAndRotateTowards) {
    // The sine and cosine of 45 degrees, about 0.7071.
    const float h = std::sqrt(0.5f);
    ExpectVecNear(Vector3::Slerp(Vector3::forward(), Vector3::right(), 0.5f), {h, 0, h});
    // Length interpolates linearly.
    EXPECT_NEAR(Vector3::Slerp(Vector3::forward() * 2, Vector3::right() * 4, 0.5f).magnitude(), 3.0f, 1e-5f);
    ExpectVecNear(Vector3::Slerp(Vector3::forward(), Vector3::right(), 2.0f), Vector3::right());
    // Without clamping, t = 2 carries the 90 degree turn on to 180, which points back.
    ExpectVecNear(Vector3::SlerpUnclamped(Vector3::forward(), Vector3::right(), 2.0f), Vector3::back());
    // Opposite directions still pass through a unit perpendicular.
    Vector3 mid = Vector3::Slerp(Vector3::forward(), Vector3::back(), 0.5f);
    EXPECT_NEAR(mid.magnitude(), 1.0f, 1e-5f);
    // Many perpendiculars are equally good between opposite vectors, so the test fixes the length
    // and the right angle but not which one is chosen.
    EXPECT_NEAR(Vector3::Dot(mid, Vector3::forward()), 0.0f, 1e-5f);

    // The two limits act separately: the direction turns by PI/4 of the 90 degrees available, and
    // the length grows from 1 toward 3 by at most 1, reaching 2. The angle here is in radians,
    // while the quaternion version takes degrees.
    ExpectVecNear(Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 3, Mathf::PI / 4, 1.0f),
                  Vector3(h, 0, h) * 2);
    ExpectVecNear(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), 10.0f, 1.0f), Vector3::right());
}

TEST(Vector, SmoothDampConverges) {
    Vector3 p, v;
    const Vector3 target(3, -2, 5);
    for (int i = 0; i < 300; ++i) {
        p = Vector3::SmoothDamp(p, target, v, 0.25f, 1.0f / 60.0f);
        // Distance is measured from the origin, so a value beyond the target's length, about 6.16,
        // means the motion overshot.
        ASSERT_LE(Vector3::Distance(p, Vector3::zero()), target.magnitude() + 1e-4f);
    }
    ExpectVecNear(p, target, 1e-3f);

    Vector2 q, w;
    for (int i = 0; i < 300; ++i) q = Vector2::SmoothDamp(q, Vector2(-4, 1), w, 0.25f, 1.0f / 60.0f);
    EXPECT_NEAR(q.x, -4.0f, 1e-3f);
    EXPECT_NEAR(q.y, 1.0f, 1e-3f);
}

// ---------------------------------------------------------------- quaternions

TEST(Quaternion, EulerAxesAndOrder) {
    struct Case { Vector3 euler, in, out; };
    // Single-axis rows fix the signs: positive y turns forward to the right, positive x tips
    // forward down, and positive z lifts right to up.
    for (Case c : std::vector<Case>{
             {{0, 90, 0}, Vector3::forward(), Vector3::right()},
             {{0, -90, 0}, Vector3::forward(), Vector3::left()},
             {{90, 0, 0}, Vector3::forward(), Vector3::down()},
             {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
             {{90, 0, 0}, Vector3::up(), Vector3::forward()},
             {{0, 0, 90}, Vector3::right(), Vector3::up()},
             {{0, 180, 0}, Vector3::right(), Vector3::left()},
             // z first, then x, then y: right -> up (z) -> forward (x) -> right (y).
             {{90, 90, 90}, Vector3::right(), Vector3::right()},
             {{90, 90, 0}, Vector3::forward(), Vector3::down()},
         }) {
        ExpectVecNear(Quaternion::Euler(c.euler) * c.in, c.out);
    }
    // A quaternion product applies its rightmost factor first, so this turns 50 about z, then 30
    // about x, then 40 about y. The unequal angles make a swapped order visible.
    Quaternion composed =
        Quaternion::AngleAxis(40, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
        Quaternion::AngleAxis(50, Vector3::forward());
    ExpectSameRotation(Quaternion::Euler(30, 40, 50), composed);
    EXPECT_TRUE(Quaternion::Euler(0, 0, 0) == Quaternion::identity());
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    // The x angles reach 89.5 but never 90, while y and z range freely. Angles come back in
    // 0..360, so an input of -30 is expected as 330.
    const std::vector<Vector3> angles = {
        {0, 0, 0},     {10, 20, 30},   {45, -30, 60},  {-45, 200, -10}, {80, 359, 1},    {-80, 10, 170},
        {0, 180, 0},   {30, 0, 0},     {0, 0, -90},    {89, 45, 45},    {-89.5f, 300, 0}, {5, 270, 359.5f},
        {60, 135, 225}, {-30, -150, 100},
    };
    for (Vector3 e : angles) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
            // x stays inside (-90, 90) here, so the decomposition is unique.
            EXPECT_LT(AngleDiff(back[i], WrapDeg(e[i])), 0.01f) << "axis " << i << " of (" << e.x << "," << e.y << ","
                                                                 << e.z << ") -> " << back[i];
        }
        ExpectSameRotation(Quaternion::Euler(back), q);
    }
    // Straight down: roll and yaw fold together, the rotation is still reproduced.
    for (Vector3 e : std::vector<Vector3>{{90, 30, 0}, {90, 30, 20}, {-90, 0, 45}}) {
        // At x = 90 only y - z matters, so {90, 30, 20} may come back as {90, 10, 0}. Only the
        // rotations are compared, with a looser limit because angles lose precision near the pole.
        Quaternion q = Quaternion::Euler(e);
        ExpectSameRotation(Quaternion::Euler(q.eulerAngles()), q, 0.05f);
    }
}

TEST(Quaternion, LookRotation) {
    // The directions are of mixed length, so normalizing is tested too. None is parallel to up,
    // where the yaw would be undefined.
    const std::vector<Vector3> dirs = {{0, 0, 1}, {1, 0, 0},  {-1, 0, 0}, {0, 0, -1}, {3, 0, 4},
                                       {-2, 0, -7}, {1, 2, 3}, {-5, -1, 2}, {0.1f, 0, -1}};
    for (Vector3 d : dirs) {
        Quaternion q = Quaternion::LookRotation(d);
        ExpectVecNear(q * Vector3::forward(), d.normalized());
        // Yaw is measured from +z toward +x, hence atan2(x, z): the direction (1, 0, 0) gives 90.
        EXPECT_LT(AngleDiff(q.eulerAngles().y, WrapDeg(std::atan2(d.x, d.z) * Mathf::Rad2Deg)), 0.01f);
        // Up stays as close to +y as possible: no roll, and the right axis stays horizontal.
        EXPECT_NEAR(q.eulerAngles().z, 0.0f, 0.01f);
        EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f);
        EXPECT_GT((q * Vector3::up()).y, 0.0f);
    }
    ExpectVecNear(Quaternion::LookRotation(Vector3(1, 0, 1)) * Vector3::up(), Vector3::up());
    // Custom up.
    ExpectVecNear(Quaternion::LookRotation(Vector3::forward(), Vector3::right()) * Vector3::up(), Vector3::right());
    // Degenerate inputs.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
    // Looking straight along the default up leaves the roll undecided, so only the forward
    // direction is checked.
    ExpectVecNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
    ExpectVecNear(Quaternion::LookRotation(Vector3::down()) * Vector3::forward(), Vector3::down());
}

TEST(Quaternion, SlerpLerpAndRotateTowards) {
    Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0));
    // Lerp and Slerp agree at the midpoint by symmetry; at other fractions they can differ
    // slightly, so Lerp is tested only here.
    ExpectSameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(Quaternion::Slerp(a, b, 2.0f), b);
    // Doubling the 90 degree turn gives 180, while the clamped call above stops at b.
    ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0));
    // The same rotation with the opposite sign still takes the short way.
    Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    ExpectSameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0));
    // Between two arbitrary rotations, the midpoint is halfway from each end.
    Quaternion c = Quaternion::Euler(20, 70, -30), d = Quaternion::Euler(-40, 200, 10);
    Quaternion m = Quaternion::Slerp(c, d, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(c, m), Quaternion::Angle(c, d) / 2, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(m, d), Quaternion::Angle(c, d) / 2, 0.01f);

    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30)), 30.0f, 0.01f);
    // The 100 degree step exceeds the 90 available, so the result must equal b, including its
    // sign.
    EXPECT_TRUE(Quaternion::RotateTowards(a, b, 100) == b);
}

TEST(Quaternion, InverseAngleAndAxes) {
    Quaternion q = Quaternion::Euler(25, -60, 110);
    Vector3 v(1, 2, 3);
    ExpectVecNear(Quaternion::Inverse(q) * (q * v), v);
    EXPECT_TRUE(q * Quaternion::Inverse(q) == Quaternion::identity());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    // q and -q are one rotation but compare unequal, as in the conventional engine.
    Quaternion neg(-q.x, -q.y, -q.z, -q.w);
    EXPECT_FALSE(q == neg);
    EXPECT_NEAR(Quaternion::Angle(q, neg), 0.0f, 1e-3f);

    ExpectVecNear(Quaternion::FromToRotation(Vector3::forward(), Vector3::right()) * Vector3::forward(),
                  Vector3::right());
    // The inputs differ in length, and a rotation cannot change length, so both sides are
    // normalized before comparing.
    ExpectVecNear(Quaternion::FromToRotation(Vector3(1, 2, 3), Vector3(-3, 1, 0.5f)) * Vector3(1, 2, 3).normalized(),
                  Vector3(-3, 1, 0.5f).normalized());
    // Opposite vectors leave the turning axis open, so only the final direction is checked.
    ExpectVecNear(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()) * Vector3::forward(),
                  Vector3::back());
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3::up(), Vector3::up()) == Quaternion::identity());

    float angle;
    Vector3 axis;
    // The axis goes in with length √2 and must come back as a unit vector.
    Quaternion::AngleAxis(70, Vector3(1, 1, 0)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    ExpectVecNear(axis, Vector3(1, 1, 0).normalized());
    // No rotation has no axis of its own; callers get right with angle 0 instead of a zero or NaN
    // axis.
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3::right());
    EXPECT_TRUE(Quaternion::AngleAxis(30, Vector3::zero()) == Quaternion::identity());
    EXPECT_TRUE(Quaternion(0, 0, 0, 2).normalized() == Quaternion::identity());
}

// ---------------------------------------------------------------- matrices

TEST(Matrix4x4, TrsMatchesQuaternionRotation) {
    // The scale differs per axis and the rotation is oblique, so applying the parts in the wrong
    // order gives visibly different points.
    Vector3 pos(1, -2, 3), scale(2, 0.5f, 3);
    Quaternion rot = Quaternion::Euler(30, 45, -20);
    Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
    for (Vector3 p : std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-2, 3, 0.5f}}) {
        // This is the order TRS promises: scale first, then rotate, then translate.
        Vector3 expected = pos + rot * Vector3::Scale(scale, p);
        ExpectVecNear(m.MultiplyPoint3x4(p), expected);
        // MultiplyPoint divides by w, which is 1 for this kind of matrix, so it agrees with the
        // 3x4 form.
        ExpectVecNear(m.MultiplyPoint(p), expected);
        // Directions ignore the translation, so pos is absent from the expected value.
        ExpectVecNear(m.MultiplyVector(p), rot * Vector3::Scale(scale, p));
    }
    Matrix4x4 composed = Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale);
    EXPECT_TRUE(composed == m);
    // Column-major storage and element access.
    EXPECT_EQ(m(0, 3), pos.x);
    EXPECT_EQ(m.m(1, 3), pos.y);
    // In column-major order, row 2 of column 3 sits at 2 + 3 * 4 = 14.
    EXPECT_EQ(m[14], pos.z);
    EXPECT_EQ(m.GetPosition(), pos);
    EXPECT_EQ(m.GetColumn(3), Vector4(1, -2, 3, 1));
    EXPECT_EQ(m.GetRow(3), Vector4(0, 0, 0, 1));
    Matrix4x4 s;
    s.SetColumn(1, Vector4(5, 6, 7, 8));
    // The row is written after the column, so element (2, 1) changes from 7 to 10. The transpose
    // then shows it at (1, 2).
    s.SetRow(2, Vector4(9, 10, 11, 12));
    EXPECT_EQ(s(0, 1), 5.0f);
    EXPECT_EQ(s(2, 1), 10.0f);
    EXPECT_EQ(s.transpose()(1, 2), 10.0f);
}

TEST(Matrix4x4, Inverse) {
    Matrix4x4 m = Matrix4x4::TRS(Vector3(4, 5, -6), Quaternion::Euler(10, 200, 33), Vector3(2, 3, 0.25f));
    Matrix4x4 inv = m.inverse();
    EXPECT_TRUE(m * inv == Matrix4x4::identity());
    EXPECT_TRUE(inv * m == Matrix4x4::identity());
    ExpectVecNear(inv.MultiplyPoint(m.MultiplyPoint(Vector3(1, 2, 3))), Vector3(1, 2, 3));
    // Rotation and translation leave volume alone, so the determinant is the product of the
    // scales, 1.5.
    EXPECT_NEAR(m.determinant(), 2 * 3 * 0.25f, 1e-4f);
    Matrix4x4 p = Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000);
    // A perspective matrix does not end in the row 0, 0, 0, 1, so a shortcut inverse for affine
    // matrices would fail here.
    EXPECT_TRUE(p * p.inverse() == Matrix4x4::identity());
    // A matrix that flattens an axis has no inverse; the zero matrix is returned to signal that.
    EXPECT_TRUE(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse() == Matrix4x4::zero());
    EXPECT_TRUE(Matrix4x4::identity().isIdentity());
}

TEST(Matrix4x4, ProjectionsMapNearAndFarCorners) {
    // The view looks down -z: near plane at z = -near, far plane at z = -far.
    Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0.5f, 10);
    ExpectVecNear(o.MultiplyPoint(Vector3(-2, -1, -0.5f)), Vector3(-1, -1, -1));
    ExpectVecNear(o.MultiplyPoint(Vector3(2, 1, -10)), Vector3(1, 1, 1));
    // Orthographic depth is linear, so the middle distance (0.5 + 10) / 2 = 5.25 maps to 0.
    ExpectVecNear(o.MultiplyPoint(Vector3(0, 0, -5.25f)), Vector3(0, 0, 0));

    Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 100);
    // A 90 degree vertical view reaches 1 unit up at distance 1, and the aspect of 2 makes that 2
    // units sideways. At distance 100 the corner is therefore at 200 by 100.
    ExpectVecNear(p.MultiplyPoint(Vector3(2, 1, -1)), Vector3(1, 1, -1));
    ExpectVecNear(p.MultiplyPoint(Vector3(-200, -100, -100)), Vector3(-1, -1, 1));
    Vector4 clip = p * Vector4(0, 0, -10, 1);
    // Clip w is the distance in front of the view, -z, and MultiplyPoint divides by it.
    EXPECT_FLOAT_EQ(clip.w, 10.0f);
}

TEST(Matrix4x4, LookAt) {
    // The offset (3, 0, 4) is level and has length 5, so up must stay exactly vertical.
    Vector3 from(1, 2, 3), to(4, 2, 7);
    Matrix4x4 m = Matrix4x4::LookAt(from, to, Vector3::up());
    ExpectVecNear(m.MultiplyVector(Vector3::forward()), (to - from).normalized());
    ExpectVecNear(m.MultiplyVector(Vector3::up()), Vector3::up());
    // The matrix carries local space to world space, placing the local origin at from; a view
    // matrix would do the reverse.
    ExpectVecNear(m.MultiplyPoint(Vector3::zero()), from);
}

/*
 * Tests a random generator whose state is shared by all callers: the sequence a seed gives, saving
 * and restoring the state, and the bounds of the number and shape draws. Each test seeds the
 * generator first, so its draws do not depend on the order of tests and a failure can be repeated.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

using namespace engine;

namespace {

TEST(RandomTest, SameSeedSameSequenceDifferentSeedDifferent) {
    auto draw = [](int seed) {
        Random::InitState(seed);
        std::vector<uint32_t> v;
        for (int i = 0; i < 16; ++i) v.push_back(Random::NextUInt());
        return v;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
    EXPECT_NE(draw(0), std::vector<uint32_t>(16, 0u));  // seed 0 must not give a dead state
    EXPECT_NE(draw(-1), draw(0));
}

TEST(RandomTest, StateRoundTripReplaysTheSequence) {
    Random::InitState(7);
    // Moves on from the seeded state, so the round trip covers a state in mid-sequence.
    Random::NextUInt();
    const RandomState saved = Random::State();
    const float a = Random::value();
    const int b = Random::Range(0, 1000);
    Random::SetState(saved);
    EXPECT_EQ(Random::State(), saved);
    EXPECT_EQ(Random::value(), a);
    // The draws must be repeated in the same order, as each one advances the state.
    EXPECT_EQ(Random::Range(0, 1000), b);
}

TEST(RandomTest, IntRangeExcludesUpperBoundAndCoversTheRest) {
    Random::InitState(1);
    struct Case {
        // The first argument can be drawn and the second cannot, in either direction: (0, 3) gives
        // 0 to 2 and (3, 0) gives 1 to 3. Equal arguments give that value.
        int a, b, lo, hi;  // expected results cover exactly [lo, hi]
    };
    const Case cases[] = {
        {0, 3, 0, 2},
        {-2, 2, -2, 1},
        {0, 1, 0, 0},
        {3, 0, 1, 3},  // reversed: (b, a]
        {5, 5, 5, 5},
    };
    for (const auto& c : cases) {
        std::set<int> got;
        // With at most four possible values, 2000 draws leave practically no chance of missing
        // one.
        for (int i = 0; i < 2000; ++i) got.insert(Random::Range(c.a, c.b));
        std::set<int> want;
        for (int v = c.lo; v <= c.hi; ++v) want.insert(v);
        EXPECT_EQ(got, want) << c.a << ", " << c.b;
    }
    for (int i = 0; i < 1000; ++i) {
        // The distance between these bounds does not fit in an int, so this covers overflow in the
        // range computation.
        const int v = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        const int w = Random::Range(INT_MAX, INT_MIN);
        EXPECT_GT(w, INT_MIN);
    }
}

TEST(RandomTest, FloatRangeIsInclusiveAndOrderFree) {
    Random::InitState(2);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 5000; ++i) {
        const float up = Random::Range(-1.5f, 3.0f);
        EXPECT_GE(up, -1.5f);
        EXPECT_LE(up, 3.0f);
        const float down = Random::Range(0.3f, 0.1f);
        EXPECT_GE(down, 0.1f);
        EXPECT_LE(down, 0.3f);
    }
}

TEST(RandomTest, ValueStaysInTheClosedUnitIntervalAndSpansIt) {
    Random::InitState(3);
    // Each starts at the opposite end, so the first draw replaces both.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 200000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // About 200 of the 200000 draws should fall below 0.001, and as many above 0.999.
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

TEST(RandomTest, UnitShapes) {
    Random::InitState(4);
    int leftHalf = 0;
    for (int i = 0; i < 4000; ++i) {
        float x, y, z;
        Random::insideUnitCircle(x, y);
        EXPECT_LE(x * x + y * y, 1.0f);
        // Adds 1 when the comparison holds. About 2000 of the 4000 points are expected, and the
        // limits leave 300 either way.
        leftHalf += x < 0;
        Random::insideUnitSphere(x, y, z);
        EXPECT_LE(x * x + y * y + z * z, 1.0f);
        Random::onUnitSphere(x, y, z);
        EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), 1.0f, 1e-5f);
    }
    EXPECT_GT(leftHalf, 1700);  // roughly uniform, not stuck on one side
    EXPECT_LT(leftHalf, 2300);
}

}  // namespace

/*
 * Checks the conventions of the math types that callers depend on: the order of Euler rotations,
 * rounding, clamping, wrapping, and which ends of a range are included.
 */
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace kx::engine {
namespace {

TEST(Math, EulerAnglesRoundTripThroughQuaternions) {
    // The angles lie in 0 to 360 and x stays clear of 90, so each rotation gives back the same
    // numbers: 350 returns as 350, not -10.
    const Vector3 cases[] = {{0, 0, 0},    {30, 0, 0},     {0, 45, 0}, {0, 0, 60},
                             {10, 20, 30}, {80, 170, 290}, {350, 5, 5}};
    for (Vector3 e : cases) {
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e)), 0.01f);
        EXPECT_NEAR(back.x, e.x, 0.01f);
        EXPECT_NEAR(back.y, e.y, 0.01f);
        EXPECT_NEAR(back.z, e.z, 0.01f);
    }
}

TEST(Math, EulerAppliesZThenXThenY) {
    // In the opposite order y would turn forward to the right, x would leave that alone, and v.y
    // would be 0 instead of -1.
    Quaternion q = Quaternion::Euler(90, 90, 0);
    Vector3 v = q * Vector3{0, 0, 1}; // x turns forward into down, then y leaves down alone
    EXPECT_NEAR(v.y, -1, 1e-5f);
    Vector3 r = Quaternion::Euler(0, 90, 90) * Vector3{1, 0, 0}; // z: right -> up; y leaves up alone
    EXPECT_NEAR(r.y, 1, 1e-5f);
}

TEST(Math, ScalarHelpers) {
    // Lerp clamps 1.5 to 1 and yields 10; the unclamped form goes on to 15.
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    // The short way from 350 to 10 crosses zero, so the result is 20 and not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2);
    EXPECT_TRUE(Rect(0, 0, 2, 2).Contains({1, 1}));
    // The upper edge is outside: x = 2 fails in a rectangle of width 2.
    EXPECT_FALSE(Rect(0, 0, 2, 2).Contains({2, 1}));
}

TEST(Math, RandomIsSeedableAndStaysInRange) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(Random::Range(0, 1000));
    Random::InitState(42);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Random::Range(0, 1000), first[i]);

    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The upper bound is excluded for integers, leaving -2, -1, 0, 1 and 2, the five values
        // counted below. The float form may return both ends.
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
        float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        ASSERT_LE(Random::insideUnitSphere().magnitude(), 1.0001f);
    }
    EXPECT_EQ(seen.size(), 5u);
    // An empty range returns its bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

} // namespace
} // namespace kx::engine

/*
 * Pins down the scalar, angle and vector helpers at the values where they are easiest to get
 * wrong: halves, clamped ends, empty ranges and the seam at 360 degrees. The tests are mostly
 * tables of inputs and expected results, and the functions share no state, so order does not
 * matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Mathf.hpp"
#include "platform/math/Vector.hpp"

namespace engine {
namespace {

// A half goes to the even neighbour, so 0.5 and 2.5 round down while 1.5 and 3.5 round up. The
// values close to 2.5 show that the rule applies to exact halves alone.
TEST(Mathf, RoundsHalvesToEven) {
    struct Case {
        double value;
        double rounded;
    };
    for (Case c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{3.5, 4}, Case{-0.5, 0}, Case{-1.5, -2},
                   Case{-2.5, -2}, Case{2.4999, 2}, Case{2.5001, 3}, Case{89.5, 90}, Case{90.5, 90}})
        EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
}

TEST(Mathf, LerpClampsItsParameterAndUnclampedDoesNot) {
    EXPECT_FLOAT_EQ(lerp(2, 10, -0.5f), 2);
    EXPECT_FLOAT_EQ(lerp(2, 10, 0.25f), 4);
    EXPECT_FLOAT_EQ(lerp(2, 10, 1.5f), 10);
    // Clamping works on the parameter, not the result: from 10 down to 2 a parameter of 2 gives 2,
    // where the unclamped line would reach -6.
    EXPECT_FLOAT_EQ(lerp(10, 2, 2.0f), 2);
    EXPECT_FLOAT_EQ(lerpUnclamped(2, 10, 1.5f), 14);
    EXPECT_FLOAT_EQ(inverseLerp(2, 10, 4), 0.25f);
    EXPECT_FLOAT_EQ(inverseLerp(2, 10, 20), 1);
    // An empty range would divide by zero; the answer is defined as 0 instead.
    EXPECT_FLOAT_EQ(inverseLerp(5, 5, 7), 0);
}

TEST(Mathf, MoveTowardsStopsExactlyOnTheTarget) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    for (Case c : {Case{0, 10, 3, 3}, Case{9, 10, 3, 10}, Case{10, 0, 4, 6}, Case{1, 0, 4, 0},
                   Case{5, 5, 1, 5}, Case{-2, -8, 5, -7}})
        EXPECT_FLOAT_EQ(moveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;

    float value = 0.0f;
    for (int step = 0; step < 20; ++step) {
        // Steps of 0.3 do not add up to 1, so the fourth has to land on the target instead of
        // passing it, and the remaining ones must stay there.
        value = moveTowards(value, 1.0f, 0.3f);
        ASSERT_LE(value, 1.0f);
    }
    // Exact equality on purpose: callers can compare with the target to learn that a move is done.
    EXPECT_EQ(value, 1.0f);
}

TEST(Mathf, VectorMoveTowardsNeverOvershoots) {
    Vec3 target{3, 0, 4};
    // The target is 5 units away, so a step of 2 covers two fifths of it: (1.2, 0, 1.6).
    EXPECT_NEAR(distance(moveTowards(Vec3::zero(), target, 2), Vec3(1.2f, 0, 1.6f)), 0, 1e-6f);
    EXPECT_EQ(moveTowards(Vec3(2.9f, 0, 4), target, 2), target);
    // Distance and step are both 0, a case that would divide by zero if the direction were
    // normalised first.
    EXPECT_EQ(moveTowards(target, target, 0), target);
}

TEST(Mathf, AnglesWrapTheShortWayRound) {
    struct Case {
        float current, target, delta;
    };
    // Results lie above -180 and up to 180 inclusive, so a half turn comes out as +180 whichever
    // way it is written, and 181 becomes -179.
    for (Case c : {Case{10, 350, -20}, Case{350, 10, 20}, Case{0, 180, 180}, Case{0, -180, 180},
                   Case{0, 181, -179}, Case{720, 30, 30}, Case{-30, 30, 60}, Case{0, 540, 180}})
        EXPECT_FLOAT_EQ(deltaAngle(c.current, c.target), c.delta) << c.current << " -> " << c.target;

    EXPECT_FLOAT_EQ(moveTowardsAngle(350, 10, 5), 355);
    EXPECT_FLOAT_EQ(moveTowardsAngle(10, 350, 5), 5);
    // The gap is 20 degrees, less than the step, so the result is the target as given, 10 and not
    // 370.
    EXPECT_FLOAT_EQ(moveTowardsAngle(350, 10, 30), 10);
    EXPECT_FLOAT_EQ(wrapAngle360(lerpAngle(350, 10, 0.5f)), 0);
}

TEST(Mathf, WrapAngle360StaysInsideTheHalfOpenRange) {
    struct Case {
        float degrees, wrapped;
    };
    // Adding 360 to -1e-6 rounds to 360.0f in float, which is outside the range, so that input has
    // to become 0.
    for (Case c : {Case{-1, 359}, Case{360, 0}, Case{720.5f, 0.5f}, Case{-720, 0}, Case{-1e-6f, 0},
                   Case{-0.0f, 0}, Case{359.5f, 359.5f}}) {
        float wrapped = wrapAngle360(c.degrees);
        EXPECT_FLOAT_EQ(wrapped, c.wrapped) << c.degrees;
        // Needs its own check, because -0.0 compares equal to 0.
        EXPECT_FALSE(std::signbit(wrapped)) << c.degrees;
        EXPECT_LT(wrapped, 360.0f) << c.degrees;
    }
}

}  // namespace
}  // namespace engine

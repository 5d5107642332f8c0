/*
 * Fixes the conventions of the rotation type: which way headings turn, the order of Euler angles,
 * how angles are read back, and how rotations are built from directions and blended. Rotations are
 * compared by what they do to the axes rather than by their components. Two helpers do this and
 * return an AssertionResult, so a failure prints the vectors or the gap. Much of the suite builds
 * its expected values with Quat::euler, so the tests that check euler against plain vectors carry
 * the rest: if those fail, look there first.
 */
#include <gtest/gtest.h>

#include "platform/math/Mathf.hpp"
#include "platform/math/Quaternion.hpp"

namespace engine {
namespace {

// Two rotations agree when they carry the three axes to the same places.
::testing::AssertionResult sameRotation(Quat a, Quat b, float tolerance = 1e-5f) {
    // Comparing components would be too strict, since a quaternion and its negation are the same
    // rotation. Where the three axes end up settles the rotation completely.
    for (Vec3 axis : {Vec3::right(), Vec3::up(), Vec3::forward()}) {
        float gap = distance(a * axis, b * axis);
        if (gap > tolerance)
            return ::testing::AssertionFailure()
                   << "axis (" << axis.x << ", " << axis.y << ", " << axis.z << ") ends " << gap << " apart";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult near(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    // The bound is a distance, so it limits the combined error of the three components.
    if (distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

TEST(Quaternion, HeadingZeroFacesForwardAndNinetyFacesRight) {
    EXPECT_TRUE(near(Quat::euler(0, 0, 0) * Vec3::forward(), {0, 0, 1}));
    EXPECT_TRUE(near(Quat::euler(0, 90, 0) * Vec3::forward(), {1, 0, 0}));
    EXPECT_TRUE(near(Quat::euler(0, 180, 0) * Vec3::forward(), {0, 0, -1}));
    EXPECT_TRUE(near(Quat::euler(0, -90, 0) * Vec3::forward(), {-1, 0, 0}));
    // Ties three things together: the formula (sin h, 0, cos h), the two heading helpers and
    // euler's y angle. At 90 degrees forward is (1, 0, 0) and right is (0, 0, -1), so a positive
    // heading turns clockwise seen from above.
    for (float h : {0.0f, 30.0f, 90.0f, 135.0f, 200.0f, -45.0f}) {
        float r = h * kDeg2Rad;
        EXPECT_TRUE(near(headingDirection(h), {std::sin(r), 0, std::cos(r)})) << h;
        EXPECT_TRUE(near(headingRight(h), {std::cos(r), 0, -std::sin(r)})) << h;
        EXPECT_TRUE(near(Quat::euler(0, h, 0) * Vec3::forward(), headingDirection(h))) << h;
        EXPECT_TRUE(near(Quat::euler(0, h, 0) * Vec3::right(), headingRight(h))) << h;
    }
}

// Quarter turns send axes to axes, so a wrong order gives a clearly different answer. With (90,
// 90, 0), up is first pitched into forward and then turned to the right; with y applied first, up
// would stay put and end at forward.
TEST(Quaternion, EulerAppliesZThenXThenY) {
    struct Case {
        Vec3 degrees, input, expected;
    };
    // Positive x pitches the nose down, positive z rolls right into up.
    for (Case c :
         {Case{{90, 0, 0}, Vec3::forward(), Vec3::down()}, Case{{0, 0, 90}, Vec3::right(), Vec3::up()},
          // x before y: the nose goes down first, so the heading cannot swing it to +x.
          Case{{90, 90, 0}, Vec3::forward(), Vec3::down()}, Case{{90, 90, 0}, Vec3::up(), Vec3::right()},
          // z before x: right rolls into up, then the pitch tips up into forward.
          Case{{90, 0, 90}, Vec3::right(), Vec3::forward()},
          // z before y: right rolls into up and the heading leaves it there.
          Case{{0, 90, 90}, Vec3::right(), Vec3::up()}})
        EXPECT_TRUE(near(Quat::euler(c.degrees) * c.input, c.expected))
            << c.degrees.x << ", " << c.degrees.y << ", " << c.degrees.z;
}

// Angles outside the range come back as their equivalents within it: -30 reads as 330, 375 as 15
// and 720 as 0.
TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vec3 degrees, reading;
    };
    for (Case c :
         {Case{{0, 0, 0}, {0, 0, 0}}, Case{{30, 45, 60}, {30, 45, 60}}, Case{{-30, 0, 0}, {330, 0, 0}},
          Case{{0, -90, 0}, {0, 270, 0}}, Case{{10, -20, -30}, {10, 340, 330}},
          Case{{375, 720, -360}, {15, 0, 0}}, Case{{0, 0, 180}, {0, 0, 180}},
          // Looking straight up and straight down: the roll folds into the heading.
          Case{{-90, 30, 0}, {270, 30, 0}}, Case{{90, 30, 0}, {90, 30, 0}}}) {
        Vec3 e = Quat::euler(c.degrees).eulerAngles();
        for (float angle : {e.x, e.y, e.z}) {
            EXPECT_GE(angle, 0.0f);
            // 360 itself is excluded, so a full turn has one reading, 0.
            EXPECT_LT(angle, 360.0f);
        }
        // The difference is taken around the circle, because a reading of 359.9999 is a correct
        // answer for 0 though the plain numbers are far apart.
        EXPECT_NEAR(deltaAngle(e.x, c.reading.x), 0, 1e-3f) << c.degrees.x << " " << e.x;
        EXPECT_NEAR(deltaAngle(e.y, c.reading.y), 0, 1e-3f) << c.degrees.y << " " << e.y;
        EXPECT_NEAR(deltaAngle(e.z, c.reading.z), 0, 1e-3f) << c.degrees.z << " " << e.z;
    }
}

TEST(Quaternion, EulerAnglesDescribeTheSameRotationEvenNearStraightUp) {
    // Angles are not compared here, since several sets describe one rotation: (120, 0, 0) equals
    // (60, 180, 180). Rebuilding the rotation from the reading is the fair test. The pitches crowd
    // around 90, where heading and roll turn about the same axis and a reading easily loses
    // precision.
    for (float x :
         {-170.0f, -90.0f, -89.9f, -45.0f, 0.0f, 60.0f, 89.0f, 89.8f, 89.99f, 90.0f, 120.0f, 269.9f})
        for (float y : {-135.0f, 0.0f, 40.0f, 300.0f})
            for (float z : {-70.0f, 0.0f, 25.0f, 190.0f}) {
                Quat q = Quat::euler(x, y, z);
                Vec3 e = q.eulerAngles();
                EXPECT_TRUE(sameRotation(Quat::euler(e), q, 2e-5f)) << x << ", " << y << ", " << z;
            }
}

TEST(Quaternion, LookRotationAgreesWithEuler) {
    // Pitch stops half a degree short of vertical, as the heading has to be recovered from the
    // small horizontal part of the forward. Roll is left at 0 because a forward direction says
    // nothing about it.
    for (float x : {-89.5f, -60.0f, 0.0f, 30.0f, 89.5f})
        for (float y : {0.0f, 45.0f, 90.0f, 180.0f, 250.0f}) {
            Quat q = Quat::euler(x, y, 0);
            EXPECT_TRUE(sameRotation(Quat::lookRotation(q * Vec3::forward()), q, 1e-4f)) << x << ", " << y;
        }
    // Straight up or down the forward alone has no heading: it stays 0.
    EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3::up()), Quat::euler(-90, 0, 0)));
    // Positive x lowers the nose, so looking down is a pitch of 90 and looking up is -90.
    EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3::down()), Quat::euler(90, 0, 0)));
    // A leaning up rolls the rotation; an up along the forward falls back to world up.
    EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3::forward(), Vec3::right()), Quat::euler(0, 0, -90)));
    // The up given here equals the forward and fixes no roll; the result is the plain heading of
    // 90.
    EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3::right(), Vec3::right()), Quat::euler(0, 90, 0)));
    // A zero vector has no direction to normalise, so the answer is the identity rather than NaN.
    EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3::zero()), Quat::identity()));
}

TEST(Quaternion, SlerpRunsFromStartToEndTheShortWay) {
    Quat a = Quat::euler(0, 350, 0), b = Quat::euler(0, 10, 0);
    EXPECT_TRUE(sameRotation(slerp(a, b, 0), a));
    EXPECT_TRUE(sameRotation(slerp(a, b, 1), b));
    // From 350 to 10 the short way is 20 degrees through 0, so the midpoint is the identity; the
    // long way would pass through 180.
    EXPECT_TRUE(sameRotation(slerp(a, b, 0.5f), Quat::identity()));
    // Parameters outside 0 to 1 are clamped, so -1 stays at the start and 3 stops at the end.
    EXPECT_TRUE(sameRotation(slerp(a, b, -1), a));
    EXPECT_TRUE(sameRotation(slerp(a, b, 3), b));
    // Away from the midpoint this checks for constant angular speed: a quarter of 90 degrees is
    // 22.5.
    EXPECT_TRUE(
        sameRotation(slerp(Quat::identity(), Quat::euler(0, 90, 0), 0.25f), Quat::euler(0, 22.5f, 0)));
}

TEST(Quaternion, RotateTowardsNeverOvershoots) {
    struct Case {
        float targetHeading, maxDegrees, expectedHeading;
    };
    // The limit is a size without a sign, so a target of -40 with a limit of 15 gives -15. A limit
    // beyond the gap, 400 against 90, ends on the target, and a limit of 0 leaves the rotation
    // alone.
    for (Case c : {Case{90, 30, 30}, Case{90, 90, 90}, Case{90, 400, 90}, Case{-40, 15, -15},
                   Case{0.1f, 0.05f, 0.05f}, Case{0.1f, 0, 0}}) {
        Quat moved = rotateTowards(Quat::identity(), Quat::euler(0, c.targetHeading, 0), c.maxDegrees);
        // 0.05 degrees moves an axis by about 0.0009, so the default tolerance would let an error
        // of one percent pass; this tighter one holds small steps to about a tenth of that.
        EXPECT_TRUE(sameRotation(moved, Quat::euler(0, c.expectedHeading, 0), 1e-6f)) << c.targetHeading;
    }
}

TEST(Quaternion, AngleBetweenRotationsIsPreciseForSmallAngles) {
    // An arccosine of the dot product would fail at 0.01 degrees: the cosine of half that angle is
    // about 4e-9 below 1, which float rounds to 1, giving an angle of 0.
    for (float degrees : {0.0f, 0.01f, 0.1f, 1.0f, 90.0f, 179.0f, 180.0f})
        EXPECT_NEAR(angle(Quat::identity(), Quat::euler(0, degrees, 0)), degrees, 1e-3f) << degrees;
    // The angle is measured across the seam at 0, so it is 20 and not 340.
    EXPECT_NEAR(angle(Quat::euler(0, 350, 0), Quat::euler(0, 10, 0)), 20, 1e-3f);
}

}  // namespace
}  // namespace engine

/*
 * Checks the friction curve that turns wheel slip into grip: it passes through its points, its
 * slope and direction are right on each piece, stiffness scales it, and odd shapes still give
 * finite numbers. Each test builds its own curve and samples it through evaluate(), so no state is
 * shared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/WheelSettings.hpp"

namespace {

using engine::WheelFrictionCurve;

struct CurvePoint {
    float slip;
    float value;
};

TEST(WheelFrictionCurve, PassesThroughItsPointsAndStaysFlatBeyond) {
    const WheelFrictionCurve curve{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    // Slip 0.2 is halfway to the extremum yet gives 0.75, above the straight line's 0.5. Negative
    // slip mirrors the value with its sign flipped.
    const CurvePoint table[] = {
        {0.0f, 0.0f}, {0.2f, 0.75f},  {0.4f, 1.0f},   {0.6f, 0.75f},   {0.8f, 0.5f},
        {1.5f, 0.5f}, {100.0f, 0.5f}, {-0.4f, -1.0f}, {-0.2f, -0.75f}, {-3.0f, -0.5f},
    };
    for (const CurvePoint& p : table)
        EXPECT_NEAR(curve.evaluate(p.slip), p.value, 1e-5f) << "slip " << p.slip;
}

TEST(WheelFrictionCurve, IsLevelAtTheExtremumAndTheAsymptoteButRisesFromZero) {
    const WheelFrictionCurve curve = WheelFrictionCurve::sidewaysDefault();
    const float d = 1e-3f;
    auto slope = [&](float s) { return (curve.evaluate(s + d) - curve.evaluate(s - d)) / (2 * d); };
    EXPECT_NEAR(slope(curve.extremumSlip), 0.0f, 0.01f);
    EXPECT_NEAR(slope(curve.asymptoteSlip), 0.0f, 0.01f);
    EXPECT_GT((curve.evaluate(d) - curve.evaluate(0.0f)) / d, 5.0f);
    // Monotonic on both pieces: rising to the extremum, falling to the asymptote.
    for (float s = 0.01f; s < curve.extremumSlip; s += 0.01f)
        EXPECT_GT(curve.evaluate(s + 0.005f), curve.evaluate(s));
    // Stops short of the asymptote because the curve is flat beyond it, where the strict
    // comparison would fail.
    for (float s = curve.extremumSlip + 0.01f; s < curve.asymptoteSlip - 0.01f; s += 0.01f)
        EXPECT_LT(curve.evaluate(s + 0.005f), curve.evaluate(s));
}

TEST(WheelFrictionCurve, StiffnessScalesEveryValue) {
    WheelFrictionCurve curve = WheelFrictionCurve::forwardDefault();
    const float full = curve.evaluate(0.3f);
    curve.stiffness = 0.5f;
    EXPECT_NEAR(curve.evaluate(0.3f), full * 0.5f, 1e-6f);
    // Unscaled, this curve gives 0.5 here and peaks at 1.0, so halving the stiffness halves both.
    EXPECT_NEAR(curve.evaluate(5.0f), 0.25f, 1e-6f);
    EXPECT_NEAR(curve.peak(), 0.5f, 1e-6f);
}

TEST(WheelFrictionCurve, OddShapesGiveFiniteGrip) {
    const WheelFrictionCurve flat{0.0f, 1.0f, 0.0f, 0.7f, 1.0f};
    EXPECT_FLOAT_EQ(flat.evaluate(0.5f), 0.7f);
    EXPECT_FLOAT_EQ(flat.evaluate(std::nanf("")), 0.0f);
    const WheelFrictionCurve swapped{0.5f, 1.0f, 0.2f, 0.6f, 1.0f};  // asymptote before the extremum
    // The rising piece still ends at slip 0.5, but at that slip the asymptote's value wins;
    // halfway up, at 0.25, the curve gives 0.75.
    EXPECT_FLOAT_EQ(swapped.evaluate(0.5f), 0.6f);
    EXPECT_NEAR(swapped.evaluate(0.25f), 0.75f, 1e-6f);
}

}  // namespace

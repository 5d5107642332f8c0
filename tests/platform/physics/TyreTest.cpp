/*
 * Holds the tyre solver to recorded forces, slips and spins over a table of driving situations.
 * Small helpers build each input by value, the table pairs it with its recorded result, and one
 * test feeds the table through the solver twice: one wheel at a time, then as one large batch.
 * Both ways must agree with the record within a tight tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/Tyre.hpp"

namespace {

using engine::WheelFrictionCurve;
using engine::detail::TyreInput;
using engine::detail::TyreOutput;
using engine::detail::TyreShape;

constexpr float kRadius = 0.35f;
// Inertia of a solid disc, half m r squared: 0.5 * 20 * 0.35 * 0.35 = 1.225 kg m2.
constexpr float kInertia = 0.5f * 20.0f * kRadius * kRadius;
const TyreShape kStock(WheelFrictionCurve::forwardDefault(), WheelFrictionCurve::sidewaysDefault(), kRadius,
                       kInertia);
// Asymptotes before the extremums, a zero slip and odd stiffnesses.
const TyreShape kWorn({0.5f, 1.0f, 0.2f, 0.6f, 0.6f}, {0.0f, 0.9f, 0.0f, 0.7f, 1.3f}, kRadius, kInertia);

// A quarter of a 1200 kg car on a 20 kg wheel of 0.35 m.
TyreInput wheel(float load, float forwardSpeed, float sidewaysSpeed) {
    TyreInput in;
    // The input holds only a pointer, so the shapes must outlive it. They are also defined above
    // kCases, because constants in one file are initialised in order.
    in.shape = &kStock;
    in.load = load;
    in.forwardSpeed = forwardSpeed;
    in.sidewaysSpeed = sidewaysSpeed;
    in.forwardMass = 300.0f;
    in.sidewaysMass = 240.0f;
    in.dampingRate = 0.25f;
    return in;
}

struct Case {
    const char* name;
    TyreInput in;
    // Kept beside the input because the helpers do not set it; the test copies it in before
    // solving.
    float spin;  // before the step
    // What the tyre gave when its answers were pinned, before any of its short-cuts.
    TyreOutput out;
    float spinAfter;
};

// Like the helpers below, it takes a copy and returns it changed, so calls can be nested around
// wheel().
TyreInput driven(TyreInput in, float motor) {
    in.motorTorque = motor;
    return in;
}
TyreInput braked(TyreInput in, float brake, bool antiLock = false) {
    in.brakeTorque = brake;
    in.antiLock = antiLock;
    return in;
}
TyreInput onSlope(TyreInput in, float forwardGravity, float sidewaysGravity) {
    in.forwardGravity = forwardGravity;
    in.sidewaysGravity = sidewaysGravity;
    return in;
}
TyreInput worn(TyreInput in) {
    in.shape = &kWorn;
    return in;
}

// Most spins start as speed over radius, a wheel rolling without slip: 20 / 0.35 = 57.1 rad/s.
// Drifting starts at 14 / 0.35 with the car moving at 12 m/s, so that wheel already turns too fast
// for the road.
const Case kCases[] = {
    {"rolling free", wheel(2900, 20, 0), 20 / kRadius, {-33.2266731f, 0, -0.00229817955f, 0}, 57.099556f},
    {"full throttle",
     driven(wheel(2900, 5, 0), 1500),
     5 / kRadius,
     {2683.78418f, 0, 0.323447376f, 0},
     23.3633957f},
    {"wheelspin from rest",
     driven(wheel(3100, 0, 0), 600),
     0,
     {1658.89893f, 0, 0.685678124f, 0},
     0.315980673f},
    {"locked brake",
     braked(wheel(3300, 25, 0), 3000),
     25 / kRadius,
     {-2733.73853f, 0, -0.303019732f, 0},
     37.8425331f},
    {"anti-lock in a turn",
     braked(wheel(3300, 25, 3), 3000, true),
     25 / kRadius,
     {-833.054932f, -2660.48779f, -0.0728438124f, 0.116141513f},
     64.5115814f},
    {"cornering",
     driven(wheel(3500, 15, 2.5f), 100),
     15 / kRadius,
     {200.69043f, -3366.99414f, 0.0192413926f, 0.161915064f},
     43.1675758f},
    {"drifting",
     driven(wheel(2500, 12, 5), 700),
     14 / kRadius,
     {360.937592f, -1875.60437f, 0.248436615f, 0.410871565f},
     49.1867676f},
    {"parked on a slope",
     braked(onSlope(wheel(2950, 0.05f, 0.01f), -1.5f, 0.4f), 500),
     0.1f,
     {-300.0f, -216.000015f, -0.0150609352f, 0.00228346675f},
     0},
    {"creeping sideways",
     wheel(2900, 0.5f, 1.2f),
     0.5f / kRadius,
     {-0.234612346f, -2900.0f, -0.00145216286f, 1.13958335f},
     1.42408621f},
    {"just touching", driven(wheel(0, 8, 1), 200), 8 / kRadius, {0, 0, 0.0933200866f, 0.125f}, 26.025919f},
    {"reversing",
     driven(wheel(2900, -6, 0.3f), -400),
     -6 / kRadius,
     {-1083.3678f, -1072.27112f, -0.0885176957f, 0.0438462496f},
     -17.4122791f},
    {"worn odd curves",
     worn(wheel(2900, 10, 1)),
     10 / kRadius,
     {-6.9135167e-05f, -2638.99976f, -0.00305919652f, 0.0945020914f},
     28.4549294f},
};

// The relative part scales with the value: a force of 2683.8 may differ by about 0.27. The fixed
// part lets an expected zero pass with a tiny error, where a relative bound alone would demand
// equality.
bool near(float actual, float expected) {
    return std::fabs(actual - expected) <= 1e-5f + 1e-4f * std::fabs(expected);
}

// EXPECT_PRED2 prints both values on failure, and how tells whether the wheel was solved alone or
// in the batch.
void expectRecorded(const Case& c, const TyreOutput& out, const char* how) {
    EXPECT_PRED2(near, out.forwardForce, c.out.forwardForce) << c.name << how;
    EXPECT_PRED2(near, out.sidewaysForce, c.out.sidewaysForce) << c.name << how;
    EXPECT_PRED2(near, out.forwardSlip, c.out.forwardSlip) << c.name << how;
    EXPECT_PRED2(near, out.sidewaysSlip, c.out.sidewaysSlip) << c.name << how;
    EXPECT_PRED2(near, out.spin, c.spinAfter) << c.name << how;
}

// The recorded answers of the tyre: a cheaper tyre must give the same forces, slips and spin, for a
// wheel alone and for many wheels worked out together (more than one pass takes at once, with
// different numbers of sub-steps side by side).
TEST(Tyre, GivesItsRecordedAnswers) {
    constexpr std::size_t kFleets = 3;
    std::vector<TyreInput> all;
    // Fleet by fleet, the 12 cases repeat in table order, 36 wheels in all. So entry i belongs to
    // case i % 12, for example entry 15 to case 3, and the first 12 entries serve the single runs.
    for (std::size_t fleet = 0; fleet < kFleets; ++fleet)
        for (const Case& c : kCases) {
            TyreInput in = c.in;
            in.spin = c.spin;
            all.push_back(in);
        }
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        TyreOutput out;
        engine::detail::solveTyres({&all[i], 1}, {&out, 1});
        expectRecorded(kCases[i], out, " alone");
    }
    // Sized beforehand, since the solver writes its results into existing elements.
    std::vector<TyreOutput> together(all.size());
    engine::detail::solveTyres(all, together);
    for (std::size_t i = 0; i < all.size(); ++i)
        expectRecorded(kCases[i % std::size(kCases)], together[i], " together");
}

}  // namespace

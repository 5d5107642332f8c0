#include "platform/physics/Tyre.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "platform/math/Mathf.hpp"

namespace engine::detail {
namespace {

// The torques change the spin in steps; keeping each sub-step's change small against the wheel's
// speed stops a braked wheel from being pushed past its grip by the steps alone.
constexpr float kSpinPerSubstep = 2.0f;  // rad/s
constexpr int kMinSubsteps = 2;
constexpr int kMaxSubsteps = 8;
// Below this speed slip ratios mean little; the tyre then holds like static friction, up to its peak.
constexpr float kLowSpeed = 1.0f;
// Keeps a wheel spinning in the air under full throttle finite.
constexpr float kMaxSpin = 600.0f;
// The anti-lock lets the brake take this much of the grip still free along the wheel: just under the
// peak, where the tyre grips best and the wheel keeps turning.
constexpr float kAntiLockShare = 0.95f;

// The tyres of up to four wheels are worked out side by side, one wheel in each lane of a vector: the
// same sums as one wheel's, in the same order, so each lane's answer is the one that wheel would get
// alone. Branches become choices between both answers.
constexpr int kLanes = 4;
using Lanes = float __attribute__((vector_size(16)));
using Mask = int __attribute__((vector_size(16)));

// As std::min, std::max and std::clamp pick, lane by lane.
Lanes least(Lanes a, Lanes b) {
    return b < a ? b : a;
}
Lanes most(Lanes a, Lanes b) {
    return a < b ? b : a;
}
Lanes clamped(Lanes v, Lanes lo, Lanes hi) {
    return v < lo ? lo : (hi < v ? hi : v);
}
Lanes magnitude(Lanes v) {
    return reinterpret_cast<Lanes>(reinterpret_cast<Mask>(v) & 0x7fffffff);
}
// The magnitude of one with the sign of the other.
Lanes withSign(Lanes magnitudeOf, Lanes signOf) {
    const Mask sign = reinterpret_cast<Mask>(signOf) & static_cast<int>(0x80000000u);
    return reinterpret_cast<Lanes>(reinterpret_cast<Mask>(magnitude(magnitudeOf)) | sign);
}
bool anyOf(Mask m) {
    return (m[0] | m[1] | m[2] | m[3]) != 0;
}
Lanes root(Lanes v) {
#if defined(__SSE__)
    return _mm_sqrt_ps(v);
#else
    for (int k = 0; k < kLanes; ++k)
        v[k] = std::sqrt(v[k]);
    return v;
#endif
}

// A friction curve in each lane (see ScaledCurve).
struct CurveLanes {
    Lanes perExtremumSlip;
    Lanes extremum;
    Lanes asymptote;
    Lanes bendEnd;
    Lanes perBend;

    // x >= 0.
    Lanes at(Lanes x) const {
        const Lanes rising = extremum * x * (2.0f - x);
        const Lanes t = (x - 1.0f) * perBend;
        const Lanes bend = extremum + (asymptote - extremum) * t * t * (3.0f - 2.0f * t);
        return x < 1.0f ? rising : (x < bendEnd ? bend : asymptote);
    }
};

// The wheels of one pass: what stays fixed over the step, and what the sub-steps carry on.
struct Wheels {
    explicit Wheels(const TyreInput* const* in);
    void substep(Lanes active);

    // Fixed over the step.
    Lanes substeps;
    Lanes h;
    Lanes load;
    Lanes forwardGravity;
    Lanes sidewaysGravity;
    Lanes motor;
    Lanes damping;
    Lanes radius;
    Mask antiLock;
    Lanes spinPerTorque;  // spin change per newton metre over a sub-step
    Lanes perForwardMass;
    Lanes perSidewaysMass;
    Lanes peakX;
    Lanes peakY;
    Lanes perPeakX;
    Lanes perPeakY;
    Mask grips;  // some grip along both directions
    Lanes brake;
    Lanes stopHeld;  // force per m/s of slip that stops the patch within a sub-step
    Lanes stopRolling;
    Lanes stopSideways;
    Lanes share;  // of each sub-step in the step's means
    CurveLanes forward;
    CurveLanes sideways;

    // Carried from sub-step to sub-step.
    Lanes vx;  // the patch over the ground
    Lanes vy;
    Lanes spin;
    Lanes sidewaysForce;  // the last sub-step's
    Lanes forwardForceSum{};
    Lanes sidewaysForceSum{};
    Lanes forwardSlipSum{};
    Lanes sidewaysSlipSum{};
};

int substepsFor(const TyreInput& in) {
    const float change =
        (std::fabs(in.motorTorque) + std::max(in.brakeTorque, 0.0f)) * in.seconds * in.shape->perInertia;
    // Rounded up; a change too large for the most sub-steps (or not a number) gets the most.
    const float wanted = std::min(static_cast<float>(kMaxSubsteps), change / kSpinPerSubstep);
    int substeps = static_cast<int>(wanted);
    substeps += static_cast<float>(substeps) < wanted ? 1 : 0;
    return std::max(substeps, kMinSubsteps);
}

template <class Get>
Lanes across(const TyreInput* const* in, Get get) {
    return Lanes{get(*in[0]), get(*in[1]), get(*in[2]), get(*in[3])};
}

CurveLanes curves(const TyreInput* const* in, ScaledCurve TyreShape::*curve) {
    auto of = [&](float ScaledCurve::*value) {
        return across(in, [&](const TyreInput& i) { return i.shape->*curve.*value; });
    };
    return {of(&ScaledCurve::perExtremumSlip), of(&ScaledCurve::extremum), of(&ScaledCurve::asymptote),
            of(&ScaledCurve::bendEnd), of(&ScaledCurve::perBend)};
}

Wheels::Wheels(const TyreInput* const* in)
    : substeps(across(in, [](const TyreInput& i) { return static_cast<float>(substepsFor(i)); })),
      h(across(in, [](const TyreInput& i) { return i.seconds; }) / substeps),
      load(across(in, [](const TyreInput& i) { return i.load; })),
      forwardGravity(across(in, [](const TyreInput& i) { return i.forwardGravity; })),
      sidewaysGravity(across(in, [](const TyreInput& i) { return i.sidewaysGravity; })),
      motor(across(in, [](const TyreInput& i) { return i.motorTorque; })),
      damping(across(in, [](const TyreInput& i) { return i.dampingRate; })),
      radius(across(in, [](const TyreInput& i) { return i.shape->radius; })),
      antiLock(across(in, [](const TyreInput& i) { return i.antiLock ? 1.0f : 0.0f; }) > 0.0f),
      forward(curves(in, &TyreShape::forward)),
      sideways(curves(in, &TyreShape::sideways)),
      vx(across(in, [](const TyreInput& i) { return i.forwardSpeed; })),
      vy(across(in, [](const TyreInput& i) { return i.sidewaysSpeed; })),
      spin(across(in, [](const TyreInput& i) { return i.spin; })),
      sidewaysForce{} {
    const Lanes forwardMass = across(in, [](const TyreInput& i) { return i.forwardMass; });
    const Lanes sidewaysMass = across(in, [](const TyreInput& i) { return i.sidewaysMass; });
    const Lanes perH = 1.0f / h;
    const Lanes perLoad = load > 0.0f ? 1.0f / load : Lanes{};
    spinPerTorque = h * across(in, [](const TyreInput& i) { return i.shape->perInertia; });
    perForwardMass = 1.0f / forwardMass;
    perSidewaysMass = 1.0f / sidewaysMass;
    peakX = across(in, [](const TyreInput& i) { return i.shape->forward.peak; }) * load;
    peakY = across(in, [](const TyreInput& i) { return i.shape->sideways.peak; }) * load;
    perPeakX = across(in, [](const TyreInput& i) { return i.shape->forward.perPeak; }) * perLoad;
    perPeakY = across(in, [](const TyreInput& i) { return i.shape->sideways.perPeak; }) * perLoad;
    grips = (peakX > 0.0f) & (peakY > 0.0f);
    brake = most(across(in, [](const TyreInput& i) { return i.brakeTorque; }), Lanes{});
    stopHeld = forwardMass * perH;
    stopRolling =
        perH / (perForwardMass + across(in, [](const TyreInput& i) { return i.shape->rollingPerInertia; }));
    stopSideways = sidewaysMass * perH;
    share = 1.0f / substeps;
}

// Clamps a force so it never pushes past what stops the patch sliding.
Lanes notPast(Lanes force, Lanes stop) {
    return clamped(force, least(Lanes{}, stop), most(Lanes{}, stop));
}

struct Forces {
    Lanes x;
    Lanes y;
    Lanes slipX;
    Lanes slipY;
};

// Ground forces on the patch with the wheel surface moving at wheelSpeed; stop is the force per m/s of
// slip that would stop the patch sliding within the sub-step.
Forces groundForces(const Wheels& w, Lanes wheelSpeed, Lanes stop) {
    Forces f;
    const Lanes speed = magnitude(w.vx), surface = magnitude(wheelSpeed);
    f.slipX = (wheelSpeed - w.vx) / most(most(surface, speed), Lanes{} + kLowSpeed);
    f.slipY = w.vy / most(speed, Lanes{} + kLowSpeed);
    // Combined slip: each curve is read at the slip's length measured in its own extremum slips, so
    // the two forces together stay inside the friction ellipse.
    const Lanes a = f.slipX * w.forward.perExtremumSlip;
    const Lanes b = f.slipY * w.sideways.perExtremumSlip;
    const Lanes combined = root(a * a + b * b);
    const Mask slides = ~(combined < 1e-6f);
    const Lanes perCombined = w.load / combined;
    Lanes x = slides ? w.forward.at(combined) * perCombined * a : Lanes{};
    Lanes y = slides ? -w.sideways.at(combined) * perCombined * b : Lanes{};
    const Lanes stopX = (wheelSpeed - w.vx - w.forwardGravity * w.h) * stop;
    const Lanes stopY = -(w.vy + w.sidewaysGravity * w.h) * w.stopSideways;
    // At a crawl the tyre blends into holding like static friction; above it, it only slides.
    const Lanes still = 1.0f - most(speed, surface) / kLowSpeed;
    const Lanes heldX = x + ((stopX - x) * still + (notPast(x, stopX) - x) * (1.0f - still));
    const Lanes heldY = y + ((stopY - y) * still + (notPast(y, stopY) - y) * (1.0f - still));
    x = still > 0.0f ? heldX : notPast(x, stopX);
    y = still > 0.0f ? heldY : notPast(y, stopY);
    const Lanes ex = x * w.perPeakX, ey = y * w.perPeakY;
    const Lanes ellipse = ex * ex + ey * ey;
    const Lanes shrink = ellipse > 1.0f ? 1.0f / root(ellipse) : Lanes{} + 1.0f;
    f.x = w.grips ? x * shrink : Lanes{};
    f.y = w.grips ? y * shrink : Lanes{};
    return f;
}

void Wheels::substep(Lanes active) {
    const Mask on = active > 0.0f;
    // With the anti-lock the brake takes no more than the ground can give back along the wheel beside
    // the sideways force it carries.
    Lanes braking = brake;
    if (const Mask easing = antiLock & grips; anyOf(easing)) {
        const Lanes carried = least(magnitude(sidewaysForce) * perPeakY, Lanes{} + 1.0f);
        const Lanes free = peakX * root(1.0f - carried * carried);
        braking = easing ? least(brake, kAntiLockShare * free * radius) : brake;
    }
    const Lanes brakeStep = braking * spinPerTorque;
    const Lanes driven =
        clamped(spin + (motor - damping * spin) * spinPerTorque, Lanes{} - kMaxSpin, Lanes{} + kMaxSpin);
    // The brake holds the wheel: the patch slides or sticks, up to what the brake can take. Else the
    // brake acts first (never turning the wheel back), then the ground answers the wheel's new speed.
    const Mask held = (brakeStep > 0.0f) & (magnitude(driven) <= brakeStep);
    const Lanes rolled = withSign(magnitude(driven) - brakeStep, driven);
    Forces f = groundForces(*this, held ? Lanes{} : rolled * radius, held ? stopHeld : stopRolling);
    f.x = held ? clamped(f.x, (motor - braking) / radius, (motor + braking) / radius) : f.x;
    spin = on ? (held ? Lanes{} : rolled - f.x * radius * spinPerTorque) : spin;
    vx = on ? vx + (forwardGravity + f.x * perForwardMass) * h : vx;
    vy = on ? vy + (sidewaysGravity + f.y * perSidewaysMass) * h : vy;
    forwardForceSum = on ? forwardForceSum + f.x * share : forwardForceSum;
    sidewaysForceSum = on ? sidewaysForceSum + f.y * share : sidewaysForceSum;
    forwardSlipSum = on ? forwardSlipSum + f.slipX * share : forwardSlipSum;
    sidewaysSlipSum = on ? sidewaysSlipSum + f.slipY * share : sidewaysSlipSum;
    sidewaysForce = on ? f.y : sidewaysForce;
}

float driven(const TyreInput& in, float spin, float spinPerTorque) {
    return std::clamp(spin + (in.motorTorque - in.dampingRate * spin) * spinPerTorque, -kMaxSpin, kMaxSpin);
}

}  // namespace

void solveTyres(std::span<const TyreInput> in, std::span<TyreOutput> out) {
    // Each sub-step of a wheel waits on the divisions and roots of the one before; taking the sub-steps
    // of several passes in turns gives the processor independent work meanwhile.
    constexpr std::size_t kPasses = 4;
    constexpr std::size_t kWheels = kPasses * kLanes;
    for (std::size_t first = 0; first < in.size(); first += kWheels) {
        const std::size_t count = std::min(kWheels, in.size() - first);
        const std::size_t passes = (count + kLanes - 1) / kLanes;
        // Lanes without a wheel repeat the first; their answers are dropped.
        const TyreInput* lanes[kWheels];
        for (std::size_t k = 0; k < kWheels; ++k)
            lanes[k] = &in[first + (k < count ? k : 0)];
        std::optional<Wheels> wheels[kPasses];
        int substeps = 0;
        for (std::size_t p = 0; p < passes; ++p) {
            wheels[p].emplace(lanes + p * kLanes);
            for (std::size_t k = p * kLanes; k < std::min(count, (p + 1) * kLanes); ++k)
                substeps = std::max(substeps, static_cast<int>(wheels[p]->substeps[k % kLanes]));
        }
        for (int i = 0; i < substeps; ++i)
            for (std::size_t p = 0; p < passes; ++p)
                wheels[p]->substep(wheels[p]->substeps - static_cast<float>(i));
        for (std::size_t k = 0; k < count; ++k) {
            const Wheels& w = *wheels[k / kLanes];
            const std::size_t l = k % kLanes;
            out[first + k] = {w.forwardForceSum[l], w.sidewaysForceSum[l], w.forwardSlipSum[l],
                              w.sidewaysSlipSum[l], w.spin[l]};
        }
    }
}

float spinFree(const TyreInput& in) {
    const float spinPerTorque = in.seconds * in.shape->perInertia;
    return moveTowards(driven(in, in.spin, spinPerTorque), 0.0f,
                       std::max(in.brakeTorque, 0.0f) * spinPerTorque);
}

ScaledCurve::ScaledCurve(const WheelFrictionCurve& curve)
    : perExtremumSlip(1.0f / std::max(curve.extremumSlip, 1e-6f)),
      extremum(curve.extremumValue * curve.stiffness),
      asymptote(curve.asymptoteValue * curve.stiffness),
      bendEnd(std::max(curve.asymptoteSlip, std::max(curve.extremumSlip, 1e-6f)) * perExtremumSlip),
      perBend(bendEnd > 1.0f ? 1.0f / (bendEnd - 1.0f) : 0.0f),
      peak(curve.peak()),
      perPeak(peak > 0.0f ? 1.0f / peak : 0.0f) {}

TyreShape::TyreShape(const WheelFrictionCurve& forward, const WheelFrictionCurve& sideways, float radius,
                     float inertia)
    : forward(forward),
      sideways(sideways),
      radius(radius),
      perInertia(1.0f / inertia),
      rollingPerInertia(radius * radius / inertia) {}

}  // namespace engine::detail

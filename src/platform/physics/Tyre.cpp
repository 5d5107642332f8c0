#include "platform/physics/Tyre.hpp"

#include <algorithm>
#include <cmath>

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

struct Patch {
    float vx;
    float vy;
};

struct Forces {
    float x = 0.0f;
    float y = 0.0f;
    float slipX = 0.0f;
    float slipY = 0.0f;
};

// What stays fixed over the step.
struct Step {
    Step(const TyreInput& in, int substeps)
        : in(in),
          shape(*in.shape),
          h(in.seconds / static_cast<float>(substeps)),
          perH(1.0f / h),
          perLoad(in.load > 0.0f ? 1.0f / in.load : 0.0f),
          spinPerTorque(h * shape.perInertia),
          perForwardMass(1.0f / in.forwardMass),
          perSidewaysMass(1.0f / in.sidewaysMass),
          peakX(shape.forward.peak * in.load),
          peakY(shape.sideways.peak * in.load),
          perPeakX(shape.forward.perPeak * perLoad),
          perPeakY(shape.sideways.perPeak * perLoad),
          brake(std::max(in.brakeTorque, 0.0f)),
          stopHeld(in.forwardMass * perH),
          stopRolling(perH / (perForwardMass + shape.rollingPerInertia)),
          stopSideways(in.sidewaysMass * perH) {}

    const TyreInput& in;
    const TyreShape& shape;
    float h;
    float perH;
    float perLoad;
    float spinPerTorque;  // spin change per newton metre over a sub-step
    float perForwardMass;
    float perSidewaysMass;
    float peakX;
    float peakY;
    float perPeakX;
    float perPeakY;
    float brake;
    float stopHeld;  // force per m/s of slip that stops the patch within a sub-step
    float stopRolling;
    float stopSideways;
};

// Clamps a force so it never pushes past what stops the patch sliding.
float notPast(float force, float stop) {
    return std::clamp(force, std::min(0.0f, stop), std::max(0.0f, stop));
}

// Combined slip: each curve is read at the slip's length measured in its own extremum slips, so the
// two forces together stay inside the friction ellipse.
void slideForces(const Step& step, Forces& f) {
    const float a = f.slipX * step.shape.forward.perExtremumSlip;
    const float b = f.slipY * step.shape.sideways.perExtremumSlip;
    const float combined = std::sqrt(a * a + b * b);
    if (combined < 1e-6f) return;
    const float share = step.in.load / combined;
    f.x = step.shape.forward.at(combined) * share * a;
    f.y = -step.shape.sideways.at(combined) * share * b;
}

// Ground forces on the patch with the wheel surface moving at wheelSpeed; stop is the force per
// m/s of slip that would stop the patch sliding within the sub-step.
Forces groundForces(const Step& step, const Patch& p, float wheelSpeed, float stop) {
    Forces f;
    f.slipX = (wheelSpeed - p.vx) / std::max({std::fabs(wheelSpeed), std::fabs(p.vx), kLowSpeed});
    f.slipY = p.vy / std::max(std::fabs(p.vx), kLowSpeed);
    if (step.peakX <= 0.0f || step.peakY <= 0.0f) return f;
    slideForces(step, f);
    const float stopX = (wheelSpeed - p.vx - step.in.forwardGravity * step.h) * stop;
    const float stopY = -(p.vy + step.in.sidewaysGravity * step.h) * step.stopSideways;
    // At a crawl the tyre blends into holding like static friction; above it, it only slides.
    const float still = 1.0f - std::max(std::fabs(p.vx), std::fabs(wheelSpeed)) / kLowSpeed;
    if (still > 0.0f) {
        f.x += (stopX - f.x) * still + (notPast(f.x, stopX) - f.x) * (1.0f - still);
        f.y += (stopY - f.y) * still + (notPast(f.y, stopY) - f.y) * (1.0f - still);
    } else {
        f.x = notPast(f.x, stopX);
        f.y = notPast(f.y, stopY);
    }
    const float x = f.x * step.perPeakX, y = f.y * step.perPeakY;
    const float ellipse = x * x + y * y;
    if (ellipse > 1.0f) {
        const float shrink = 1.0f / std::sqrt(ellipse);
        f.x *= shrink;
        f.y *= shrink;
    }
    return f;
}

// Brake torque over one sub-step; with the anti-lock, no more than the ground can give back along the
// wheel beside the sideways force it carries.
float brakeTorque(const Step& step, float sidewaysForce) {
    if (!step.in.antiLock || step.peakX <= 0.0f || step.peakY <= 0.0f) return step.brake;
    const float sideways = std::min(std::fabs(sidewaysForce) * step.perPeakY, 1.0f);
    const float free = step.peakX * std::sqrt(1.0f - sideways * sideways);
    return std::min(step.brake, kAntiLockShare * free * step.shape.radius);
}

float driven(const TyreInput& in, float spin, float spinPerTorque) {
    return std::clamp(spin + (in.motorTorque - in.dampingRate * spin) * spinPerTorque, -kMaxSpin, kMaxSpin);
}

int substepsFor(const TyreInput& in) {
    const float change =
        (std::fabs(in.motorTorque) + std::max(in.brakeTorque, 0.0f)) * in.seconds * in.shape->perInertia;
    // Rounded up; a change too large for the most sub-steps (or not a number) gets the most.
    const float wanted = std::min(static_cast<float>(kMaxSubsteps), change / kSpinPerSubstep);
    int substeps = static_cast<int>(wanted);
    substeps += static_cast<float>(substeps) < wanted ? 1 : 0;
    return std::max(substeps, kMinSubsteps);
}

}  // namespace

TyreOutput solveTyre(const TyreInput& in, float& spin) {
    const int substeps = substepsFor(in);
    const Step step(in, substeps);
    const float r = step.shape.radius;
    const float share = 1.0f / static_cast<float>(substeps);
    Patch patch{in.forwardSpeed, in.sidewaysSpeed};
    TyreOutput out;
    float sideways = 0.0f;
    for (int i = 0; i < substeps; ++i) {
        const float brake = brakeTorque(step, sideways);
        const float brakeStep = brake * step.spinPerTorque;
        const float free = driven(in, spin, step.spinPerTorque);
        Forces f;
        if (brakeStep > 0.0f && std::fabs(free) <= brakeStep) {
            // The brake holds the wheel: the patch slides or sticks, up to what the brake can take.
            spin = 0.0f;
            f = groundForces(step, patch, 0.0f, step.stopHeld);
            f.x = std::clamp(f.x, (in.motorTorque - brake) / r, (in.motorTorque + brake) / r);
        } else {
            // Brake first, then the ground answers the wheel's new speed.
            spin = std::copysign(std::fabs(free) - brakeStep, free);  // the brake never turns it back
            f = groundForces(step, patch, spin * r, step.stopRolling);
            spin -= f.x * r * step.spinPerTorque;
        }
        patch.vx += (in.forwardGravity + f.x * step.perForwardMass) * step.h;
        patch.vy += (in.sidewaysGravity + f.y * step.perSidewaysMass) * step.h;
        out.forwardForce += f.x * share;
        out.sidewaysForce += f.y * share;
        out.forwardSlip += f.slipX * share;
        out.sidewaysSlip += f.slipY * share;
        sideways = f.y;
    }
    return out;
}

void spinFree(const TyreInput& in, float& spin) {
    const float spinPerTorque = in.seconds * in.shape->perInertia;
    spin = moveTowards(driven(in, spin, spinPerTorque), 0.0f, std::max(in.brakeTorque, 0.0f) * spinPerTorque);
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

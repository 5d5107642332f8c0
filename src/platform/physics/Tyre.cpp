#include "platform/physics/Tyre.hpp"

#include <algorithm>
#include <array>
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
    Step() = default;
    Step(const TyreInput& in, int substeps)
        : in(&in),
          shape(in.shape),
          h(in.seconds / static_cast<float>(substeps)),
          perH(1.0f / h),
          perLoad(in.load > 0.0f ? 1.0f / in.load : 0.0f),
          spinPerTorque(h * shape->perInertia),
          perForwardMass(1.0f / in.forwardMass),
          perSidewaysMass(1.0f / in.sidewaysMass),
          peakX(shape->forward.peak * in.load),
          peakY(shape->sideways.peak * in.load),
          perPeakX(shape->forward.perPeak * perLoad),
          perPeakY(shape->sideways.perPeak * perLoad),
          brake(std::max(in.brakeTorque, 0.0f)),
          stopHeld(in.forwardMass * perH),
          stopRolling(perH / (perForwardMass + shape->rollingPerInertia)),
          stopSideways(in.sidewaysMass * perH) {}

    const TyreInput* in = nullptr;
    const TyreShape* shape = nullptr;
    float h = 0.0f;
    float perH = 0.0f;
    float perLoad = 0.0f;
    float spinPerTorque = 0.0f;  // spin change per newton metre over a sub-step
    float perForwardMass = 0.0f;
    float perSidewaysMass = 0.0f;
    float peakX = 0.0f;
    float peakY = 0.0f;
    float perPeakX = 0.0f;
    float perPeakY = 0.0f;
    float brake = 0.0f;
    float stopHeld = 0.0f;  // force per m/s of slip that stops the patch within a sub-step
    float stopRolling = 0.0f;
    float stopSideways = 0.0f;
};

// Clamps a force so it never pushes past what stops the patch sliding.
float notPast(float force, float stop) {
    return std::clamp(force, std::min(0.0f, stop), std::max(0.0f, stop));
}

// Combined slip: each curve is read at the slip's length measured in its own extremum slips, so the
// two forces together stay inside the friction ellipse.
void slideForces(const Step& step, Forces& f) {
    const float a = f.slipX * step.shape->forward.perExtremumSlip;
    const float b = f.slipY * step.shape->sideways.perExtremumSlip;
    const float combined = std::sqrt(a * a + b * b);
    if (combined < 1e-6f) return;
    const float share = step.in->load / combined;
    f.x = step.shape->forward.at(combined) * share * a;
    f.y = -step.shape->sideways.at(combined) * share * b;
}

// Ground forces on the patch with the wheel surface moving at wheelSpeed; stop is the force per
// m/s of slip that would stop the patch sliding within the sub-step.
Forces groundForces(const Step& step, const Patch& p, float wheelSpeed, float stop) {
    Forces f;
    f.slipX = (wheelSpeed - p.vx) / std::max({std::fabs(wheelSpeed), std::fabs(p.vx), kLowSpeed});
    f.slipY = p.vy / std::max(std::fabs(p.vx), kLowSpeed);
    if (step.peakX <= 0.0f || step.peakY <= 0.0f) return f;
    slideForces(step, f);
    const float stopX = (wheelSpeed - p.vx - step.in->forwardGravity * step.h) * stop;
    const float stopY = -(p.vy + step.in->sidewaysGravity * step.h) * step.stopSideways;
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
    if (!step.in->antiLock || step.peakX <= 0.0f || step.peakY <= 0.0f) return step.brake;
    const float sideways = std::min(std::fabs(sidewaysForce) * step.perPeakY, 1.0f);
    const float free = step.peakX * std::sqrt(1.0f - sideways * sideways);
    return std::min(step.brake, kAntiLockShare * free * step.shape->radius);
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

// One wheel's tyre through the step.
class Lane {
  public:
    void start(const TyreInput& in) {
        substeps_ = substepsFor(in);
        step_ = Step(in, substeps_);
        share_ = 1.0f / static_cast<float>(substeps_);
        patch_ = {in.forwardSpeed, in.sidewaysSpeed};
        out_ = {};
        out_.spin = in.spin;
        sideways_ = 0.0f;
    }

    int substeps() const { return substeps_; }
    const TyreOutput& out() const { return out_; }

    void substep() {
        const TyreInput& in = *step_.in;
        const float r = step_.shape->radius;
        float& spin = out_.spin;
        const float brake = brakeTorque(step_, sideways_);
        const float brakeStep = brake * step_.spinPerTorque;
        const float free = driven(in, spin, step_.spinPerTorque);
        Forces f;
        if (brakeStep > 0.0f && std::fabs(free) <= brakeStep) {
            // The brake holds the wheel: the patch slides or sticks, up to what the brake can take.
            spin = 0.0f;
            f = groundForces(step_, patch_, 0.0f, step_.stopHeld);
            f.x = std::clamp(f.x, (in.motorTorque - brake) / r, (in.motorTorque + brake) / r);
        } else {
            // Brake first, then the ground answers the wheel's new speed.
            spin = std::copysign(std::fabs(free) - brakeStep, free);  // the brake never turns it back
            f = groundForces(step_, patch_, spin * r, step_.stopRolling);
            spin -= f.x * r * step_.spinPerTorque;
        }
        patch_.vx += (in.forwardGravity + f.x * step_.perForwardMass) * step_.h;
        patch_.vy += (in.sidewaysGravity + f.y * step_.perSidewaysMass) * step_.h;
        out_.forwardForce += f.x * share_;
        out_.sidewaysForce += f.y * share_;
        out_.forwardSlip += f.slipX * share_;
        out_.sidewaysSlip += f.slipY * share_;
        sideways_ = f.y;
    }

  private:
    Step step_;
    int substeps_ = 0;
    float share_ = 0.0f;  // of each sub-step in the step's means
    Patch patch_{0.0f, 0.0f};
    float sideways_ = 0.0f;  // the last sub-step's sideways force
    TyreOutput out_;
};

}  // namespace

void solveTyres(std::span<const TyreInput> in, std::span<TyreOutput> out) {
    // The wheels' sums do not depend on each other: worked a sub-step of each wheel at a time, the
    // processor runs them side by side instead of waiting on one wheel's divisions and roots.
    constexpr std::size_t kLanes = 4;
    std::array<Lane, kLanes> lanes;
    for (std::size_t first = 0; first < in.size(); first += kLanes) {
        const std::size_t count = std::min(kLanes, in.size() - first);
        int most = 0;
        for (std::size_t k = 0; k < count; ++k) {
            lanes[k].start(in[first + k]);
            most = std::max(most, lanes[k].substeps());
        }
        for (int i = 0; i < most; ++i)
            for (std::size_t k = 0; k < count; ++k)
                if (i < lanes[k].substeps()) lanes[k].substep();
        for (std::size_t k = 0; k < count; ++k)
            out[first + k] = lanes[k].out();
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

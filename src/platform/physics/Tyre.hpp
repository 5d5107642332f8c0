#pragma once

#include <span>

#include "platform/physics/WheelSettings.hpp"

namespace engine::detail {

// A friction curve for reading at slips measured in its own extremum slips (1 at the extremum), its
// stiffness applied: the same values as WheelFrictionCurve::evaluate, with the divisions done once when
// the curve is set instead of at every read.
struct ScaledCurve {
    ScaledCurve() = default;
    explicit ScaledCurve(const WheelFrictionCurve& curve);

    float perExtremumSlip = 1.0f;
    float extremum = 0.0f;  // values times the stiffness
    float asymptote = 0.0f;
    float bendEnd = 1.0f;  // the asymptote slip, in extremum slips
    float perBend = 0.0f;
    float peak = 0.0f;  // the most grip at any slip
    float perPeak = 0.0f;
};

// What a wheel's tyre keeps from step to step: its curves and the wheel's size and weight.
struct TyreShape {
    TyreShape(const WheelFrictionCurve& forward, const WheelFrictionCurve& sideways, float radius,
              float inertia);

    ScaledCurve forward;
    ScaledCurve sideways;
    float radius;
    float perInertia;
    float rollingPerInertia;  // radius squared over inertia: how hard the wheel is to spin from its rim
};

// One wheel's contact patch over one fixed step, in the wheel's ground frame (forward along its
// heading, sideways to its right).
struct TyreInput {
    const TyreShape* shape = nullptr;
    float load = 0.0f;          // newtons
    float forwardSpeed = 0.0f;  // of the patch over the ground
    float sidewaysSpeed = 0.0f;
    float forwardGravity = 0.0f;  // gravity's pull along the same directions
    float sidewaysGravity = 0.0f;
    float forwardMass = 1.0f;  // share of the body this wheel moves along each direction
    float sidewaysMass = 1.0f;
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;  // >= 0
    float dampingRate = 0.0f;
    // Anti-lock: the brake eases off before the wheel would lock.
    bool antiLock = false;
    float seconds = 0.02f;
    float spin = 0.0f;  // rad/s, of the wheel at the start of the step
};

struct TyreOutput {
    float forwardForce = 0.0f;  // mean force on the body over the step
    float sidewaysForce = 0.0f;
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    float spin = 0.0f;  // at the end of the step
};

// Advances each wheel's spin and finds its ground forces; out has a place for each input.
void solveTyres(std::span<const TyreInput> in, std::span<TyreOutput> out);
// A wheel in the air: only the motor, the brake and the bearing drag act on it.
float spinFree(const TyreInput& input);

}  // namespace engine::detail

#pragma once

#include "platform/physics/WheelSettings.hpp"

namespace engine::detail {

// One wheel's contact patch over one fixed step, in the wheel's ground frame (forward along its
// heading, sideways to its right).
struct TyreInput {
    float load = 0.0f;          // newtons
    float forwardSpeed = 0.0f;  // of the patch over the ground
    float sidewaysSpeed = 0.0f;
    float forwardGravity = 0.0f;  // gravity's pull along the same directions
    float sidewaysGravity = 0.0f;
    float forwardMass = 1.0f;  // share of the body this wheel moves along each direction
    float sidewaysMass = 1.0f;
    float radius = 0.5f;
    float inertia = 1.0f;
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float dampingRate = 0.0f;
    // Anti-lock: the brake eases off before the wheel would lock.
    bool antiLock = false;
    WheelFrictionCurve forward;
    WheelFrictionCurve sideways;
    float seconds = 0.02f;
};

struct TyreOutput {
    float forwardForce = 0.0f;  // mean force on the body over the step
    float sidewaysForce = 0.0f;
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
};

// Advances the wheel's spin (rad/s) and finds the ground forces.
TyreOutput solveTyre(const TyreInput& input, float& spin);
// A wheel in the air: only the motor, the brake and the bearing drag act on it.
void spinFree(const TyreInput& input, float& spin);

}  // namespace engine::detail

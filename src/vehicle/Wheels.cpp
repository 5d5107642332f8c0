/*
 * Passes each setting for the car on to its physics wheels and copies their simulated poses back
 * to the wheel models. Start has to run first: it binds the models and saves the sideways grip
 * that setHandBreakeForce writes back on release. Nearly all writes go through each, which skips
 * wheels without a collider. Motor torque goes to the axles marked useMotor, steering and the foot
 * brake to the front, and hand-brake torque to the rear.
 */
#include "vehicle/Wheels.hpp"

#include <string>

#include "platform/log/Log.hpp"
#include "platform/scene/GameObject.hpp"

namespace game {
namespace {

// Indexed together with all() in Start, so both must keep the same order.
constexpr const char* kWheelNames[] = {"front left", "front right", "rear left", "rear right"};

engine::WheelCollider* collider(Wheel& wheel) {
    return wheel.wheelCollider.get();
}

}  // namespace

std::array<Wheel*, 4> Wheels::all() {
    return {&frontWheels.FrontLeft, &frontWheels.FrontRight, &rearWheels.RearLeft, &rearWheels.RearRight};
}

std::array<Wheel*, 2> Wheels::front() {
    return {&frontWheels.FrontLeft, &frontWheels.FrontRight};
}

std::array<Wheel*, 2> Wheels::rear() {
    return {&rearWheels.RearLeft, &rearWheels.RearRight};
}

template <std::size_t N, class Action>
void Wheels::each(std::array<Wheel*, N> wheels, Action action) {
    for (Wheel* wheel : wheels)
        if (auto* physics = collider(*wheel)) action(*wheel, *physics);
}

bool Wheels::Start() {
    bool complete = true;
    const auto wheels = all();
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        engine::WheelCollider* physics = collider(*wheels[i]);
        // The loop carries on after a missing wheel, so each one gets its own log line and the
        // wheels present are still bound.
        if (!physics) {
            engine::log::error(std::string("Wheels: the ") + kWheelNames[i] + " wheel has no physics wheel");
            complete = false;
            continue;
        }
        wheels[i]->wheelTransform = physics->transform().child(0);
    }
    if (auto* rearLeft = collider(rearWheels.RearLeft)) {
        const engine::WheelFrictionCurve sideways = rearLeft->sidewaysFriction();
        sidewayAsymptote = sideways.asymptoteValue;
        sidewayExtremum = sideways.extremumValue;
    }
    return complete;
}

void Wheels::setRadius(float value) {
    each(all(), [&](Wheel&, engine::WheelCollider& w) { w.setRadius(value); });
}

void Wheels::setFrontSuspensionHeight(float value) {
    each(front(), [&](Wheel&, auto& w) { w.setSuspensionDistance(value); });
}

void Wheels::setRearSuspensionHeight(float value) {
    each(rear(), [&](Wheel&, auto& w) { w.setSuspensionDistance(value); });
}

// Without a front-left wheel there is no curve to copy, and no wheel changes. Only the stiffness
// is replaced, so the extremum and asymptote values saved in Start stay valid for releasing the
// hand brake.
void Wheels::setRoadGrip(float value) {
    engine::WheelCollider* frontLeft = collider(frontWheels.FrontLeft);
    if (!frontLeft) return;
    engine::WheelFrictionCurve forward = frontLeft->forwardFriction();
    engine::WheelFrictionCurve sideways = frontLeft->sidewaysFriction();
    forward.stiffness = value;
    sideways.stiffness = value;
    each(all(), [&](Wheel&, engine::WheelCollider& w) {
        w.setForwardFriction(forward);
        w.setSidewaysFriction(sideways);
    });
    // Zero stands for not yet set, so later grip changes leave the first value in place.
    if (roadGrip == 0.0f) roadGrip = value;
}

// An axle without useMotor is not written at all and keeps the torque it had.
void Wheels::setForce(float force) {
    if (frontWheels.useMotor) each(front(), [&](Wheel&, auto& w) { w.setMotorTorque(force); });
    if (rearWheels.useMotor) each(rear(), [&](Wheel&, auto& w) { w.setMotorTorque(force); });
}

void Wheels::setSteerAngle(float angle) {
    each(front(), [&](Wheel&, auto& w) { w.setSteerAngle(angle); });
}

float Wheels::getSteerAngle() const {
    const engine::WheelCollider* frontLeft = frontWheels.FrontLeft.wheelCollider.get();
    return frontLeft ? frontLeft->steerAngle() : 0.0f;
}

void Wheels::setHandBreakeForce(float breakeForce) {
    if (auto* frontLeft = collider(frontWheels.FrontLeft)) {
        // The front-left curve is the base for all four wheels, so its current stiffness is kept
        // and only the two grip values switch.
        engine::WheelFrictionCurve sideways = frontLeft->sidewaysFriction();
        const bool pulled = breakeForce != 0.0f;
        sideways.extremumValue = pulled ? kHandbrakeExtremum : sidewayExtremum;
        sideways.asymptoteValue = pulled ? kHandbrakeAsymptote : sidewayAsymptote;
        // Rear first: the order the hand brake has always written in.
        each(std::array<Wheel*, 4>{&rearWheels.RearLeft, &rearWheels.RearRight, &frontWheels.FrontLeft,
                                   &frontWheels.FrontRight},
             [&](Wheel&, engine::WheelCollider& w) { w.setSidewaysFriction(sideways); });
    }
    // The left rear wheel joins one call after the right one.
    const float torque = breakeForce * kHandbrakeTorqueShare;
    // The flag still holds the state of the previous call here. With a force of 1000, the first
    // call brakes the right wheel with 100 and the second brakes both. A release with 0 still
    // reaches the left wheel, because the flag is cleared only afterwards.
    if (auto* rearLeft = collider(rearWheels.RearLeft); rearLeft && handbrake)
        rearLeft->setBrakeTorque(torque);
    if (auto* rearRight = collider(rearWheels.RearRight)) rearRight->setBrakeTorque(torque);
    handbrake = breakeForce > 0.0f;
}

// Only the front wheels are braked, so this does not overwrite the hand brake's torque on the rear
// ones.
void Wheels::setFootBreakeForce(float breakeForce, CarLight* breakeLight) {
    if (breakeLight) breakeLight->statusChange(breakeForce == 0.0f ? StatusChange::Off : StatusChange::On);
    each(front(), [&](Wheel&, auto& w) { w.setBrakeTorque(breakeForce); });
}

void Wheels::setWheelPositions() {
    each(all(), [](Wheel& wheel, engine::WheelCollider& w) {
        // A wheel whose model was not bound in Start has nothing to move.
        if (!wheel.wheelTransform) return;
        engine::Vec3 position;
        engine::Quat rotation;
        w.GetWorldPose(position, rotation);
        wheel.wheelTransform->setPosition(position);
        wheel.wheelTransform->setRotation(rotation);
    });
}

void Wheels::references(engine::ReferenceVisitor& visit) {
    for (Wheel* wheel : all())
        wheel->references(visit);
}

}  // namespace game

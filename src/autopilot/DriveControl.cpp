#include "autopilot/DriveControl.hpp"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.hpp"
#include "vehicle/CarMovement.hpp"

namespace game::autopilot {

using engine::Vec3;

namespace {

// Full steering lock for this many degrees off the aim.
constexpr float kSteeringLockAngle = 25.0f;
// Manoeuvring wants a gentle foot: pedal per m/s off the wanted speed.
constexpr float kManoeuvrePedal = 0.15f;
// The most pedal while manoeuvring: more only spins the wheels.
constexpr float kManoeuvreMostPedal = 0.35f;
// Below this wanted speed, m/s, a manoeuvre stops and holds.
constexpr float kHoldBelow = 0.05f;

DriverInput withSteering(float pedal, float steering) {
    DriverInput input;
    input.pedal = pedal;
    input.steering = engine::clamp(steering, -1.0f, 1.0f);
    input.steeringWheel = input.steering;
    return input;
}

}  // namespace

float flatDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

float headingTowards(Vec3 from, Vec3 to) {
    return std::atan2(to.x - from.x, to.z - from.z) * engine::kRad2Deg;
}

float forwardSpeed(const CarMovement& car) {
    return car.carRb ? engine::dot(car.carRb->velocity(), car.transform().forward()) : 0.0f;
}

std::array<const Wheel*, 4> wheelsOf(const CarMovement& car) {
    const Wheels& wheels = car.wheels;
    return {&wheels.frontWheels.FrontLeft, &wheels.frontWheels.FrontRight, &wheels.rearWheels.RearLeft,
            &wheels.rearWheels.RearRight};
}

Vec3 wheelCentre(const CarMovement& car) {
    Vec3 sum = Vec3::zero();
    int count = 0;
    for (const Wheel* wheel : wheelsOf(car))
        if (wheel->wheelTransform) {
            sum = sum + wheel->wheelTransform->position();
            ++count;
        }
    return count > 0 ? sum / static_cast<float>(count) : car.transform().position();
}

float steeringTowards(const CarMovement& car, Vec3 aim) {
    const float turn =
        engine::deltaAngle(car.transform().eulerAngles().y, headingTowards(car.transform().position(), aim));
    return turn / kSteeringLockAngle;
}

float approachSpeed(float speed, float distance) {
    return std::sqrt(speed * speed + 2.0f * kPlannedBraking * std::max(distance, 0.0f));
}

DriverInput pedalTowards(float speed, float wanted, float steering) {
    DriverInput input = withSteering(engine::clamp((wanted - speed) * 0.4f, -1.0f, 1.0f), steering);
    if (speed < kStandstill && wanted < kStandstill) {
        input.pedal = 0.0f;
        input.handBrake = true;
    }
    return input;
}

DriverInput manoeuvreTowards(float speed, float wanted, float steering) {
    DriverInput input = withSteering(
        engine::clamp((wanted - speed) * kManoeuvrePedal, -kManoeuvreMostPedal, kManoeuvreMostPedal),
        steering);
    if (std::fabs(wanted) < kHoldBelow) {
        input.handBrake = true;
        // Braking to a stop with the pedal until slow; then the hand brake alone, or the pedal would
        // change gear.
        input.pedal = std::fabs(speed) > kStandstill ? input.pedal : 0.0f;
    }
    return input;
}

}  // namespace game::autopilot

#pragma once

#include <array>

#include "platform/math/Vector.hpp"
#include "vehicle/DriverInput.hpp"

namespace game {
class CarMovement;
struct Wheel;
}  // namespace game

namespace game::autopilot {

inline constexpr float kKmh = 1.0f / 3.6f;
// Below this speed, m/s, the car counts as standing.
inline constexpr float kStandstill = 1.0f;
// How hard the driver plans to brake, m/s^2: well inside what the tyres give, so it always can.
inline constexpr float kPlannedBraking = 4.0f;

float flatDistance(engine::Vec3 a, engine::Vec3 b);
// The heading (degrees) from one place to another, seen from above.
float headingTowards(engine::Vec3 from, engine::Vec3 to);
// The car's speed along its own heading, m/s: negative while it rolls backwards.
float forwardSpeed(const CarMovement& car);
// Front left, front right, rear left, rear right.
std::array<const Wheel*, 4> wheelsOf(const CarMovement& car);
// The middle between the car's wheels, on the ground.
engine::Vec3 wheelCentre(const CarMovement& car);
// Steering towards a place, from the car's heading, as the driver turns the wheel.
float steeringTowards(const CarMovement& car, engine::Vec3 aim);

// The highest speed from which the car can still slow to `speed` within `distance`, braking as planned.
float approachSpeed(float speed, float distance);
// Pedal towards `wanted` m/s; at a standstill the brake would select reverse, so the hand brake holds.
DriverInput pedalTowards(float speed, float wanted, float steering);
// Slow manoeuvring, forwards or backwards: `speed` and `wanted` are along the car's heading. The
// automatic gearbox selects reverse when the pedal is pressed back at a standstill, and in reverse the
// pedal pressed forwards brakes, so one pedal towards the wanted speed works both ways; with nothing
// wanted the hand brake holds the car.
DriverInput manoeuvreTowards(float speed, float wanted, float steering);

}  // namespace game::autopilot

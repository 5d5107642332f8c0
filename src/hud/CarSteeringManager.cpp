/*
 * Restores the stored steering type on start, shows the matching control, and answers steering
 * reads from either the on-screen wheel or the smoothed tilt. SetSteeringType is the single place
 * where the type and the visible controls change together.
 */
#include "hud/CarSteeringManager.hpp"

#include <algorithm>
#include <string>

#include "core/SaveKeys.hpp"
#include "hud/Pedals.hpp"
#include "hud/WheelSteering.hpp"
#include "platform/input/Input.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/scene/Singleton.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "platform/time/Time.hpp"

namespace game {

void CarSteeringManager::awake() {
    engine::registerSingleton(instance, *this);
}

void CarSteeringManager::start() {
    const std::string wheelName(steeringTypeName(SteeringType::SteeringWheel));
    const std::string stored = engine::settings().getString(SaveKeys::kSteeringType, wheelName);
    // Any stored text other than the wheel's name selects tilt; a missing setting selects the
    // wheel.
    SetSteeringType(stored == wheelName ? SteeringType::SteeringWheel : SteeringType::Acceleration);
}

void CarSteeringManager::SetSteeringType(SteeringType type) {
    steeringType = type;
    if (steeringWheelType) steeringWheelType->setActive(type == SteeringType::SteeringWheel);
    if (accelerationType) accelerationType->setActive(type == SteeringType::Acceleration);
    // A pedal value held during the switch does not carry over.
    if (Pedals::instance) Pedals::instance->SetValue(0.0f);
}

float CarSteeringManager::getSteeringValue() {
    if (steeringType == SteeringType::Acceleration) return tiltValue();
    return WheelSteering::instance ? WheelSteering::instance->getValue() : 0.0f;
}

float CarSteeringManager::tiltValue() {
    engine::Vec3 tilt = engine::Input::acceleration();
    tilt.y = 0.0f;
    if (tilt.sqrMagnitude() > 1.0f) tilt = tilt.normalized();
    // Covers four times the frame time of the remaining way, at most all of it: 0.02 s gives 0.08.
    const float factor = std::min(engine::Time::deltaTime() * 4.0f, 1.0f);
    // A tilt of 0.5 with the right key held gives 1.125 + 1 = 2.125; a full tilt with the key
    // would be 3.25 and is held at 2.25.
    const float target = std::clamp(tilt.x * kTiltRange + keyTurn, -kTiltRange, kTiltRange);
    lastAccelerationValue = engine::lerp(lastAccelerationValue, target, factor);
    return lastAccelerationValue;
}

}  // namespace game

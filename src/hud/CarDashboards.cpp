/*
 * Passes speed and engine speed to the two dials as target values, which ValueUpdate works from
 * every frame; the needles' start angles are recorded first, in start.
 */
#include "hud/CarDashboards.hpp"

#include <algorithm>

#include "platform/scene/Singleton.hpp"

namespace game {

void CarDashboards::awake() {
    engine::registerSingleton(instance, *this);
}

void CarDashboards::start() {
    speedDashboard.recordStartAngle();
    rpmDashboard.recordStartAngle();
}

void CarDashboards::update() {
    speedDashboard.ValueUpdate();
    rpmDashboard.ValueUpdate();
}

void CarDashboards::setRpmValue(float rpm) {
    // A negative maximum counts as 0, since std::clamp needs ordered bounds.
    rpmDashboard.targetValue = std::clamp(rpm, 0.0f, static_cast<float>(std::max(0, rpmDashboard.maxValue)));
}

void CarDashboards::setSpeedValue(float speed) {
    speedDashboard.targetValue =
        std::clamp(speed, 0.0f, static_cast<float>(std::max(0, speedDashboard.maxValue)));
}

}  // namespace game

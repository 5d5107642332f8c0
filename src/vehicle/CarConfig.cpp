/*
 * Adds up the speed bands of all forward gears: 50 and 100 km/h give 150.
 */
#include "vehicle/CarConfig.hpp"

namespace game {

float Gear::topSpeed(float engineTorque) const {
    float sum = 0.0f;
    for (float ratio : GearboxGearRatio)
        sum += bandWidth(engineTorque, ratio);
    return sum;
}

}  // namespace game

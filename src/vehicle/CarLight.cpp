/*
 * Keeps a light's status and shows or hides its lit model to match; every change goes through set,
 * which records the status even without a model.
 */
#include "vehicle/CarLight.hpp"

namespace game {

void CarLight::statusChange(StatusChange param) {
    switch (param) {
        case StatusChange::On:
            set(LightStatus::On);
            break;
        case StatusChange::Off:
            set(LightStatus::Off);
            break;
        case StatusChange::Toggle:
            set(status == LightStatus::On ? LightStatus::Off : LightStatus::On);
            break;
    }
}

void CarLight::set(LightStatus value) {
    status = value;
    if (lightOn) lightOn->setActive(value == LightStatus::On);
}

}  // namespace game

#include "hud/DriveHudController.hpp"

#include "hud/CarCameras.hpp"
#include "hud/CarDashboards.hpp"
#include "platform/input/Input.hpp"

namespace game {

void DriveHudController::start() {
    if (!car) car = CarMovement::playerCar;
    if (!car) return;
    engine::Ref<DriveHudController> self(*this);
    car->hooks.handbrakeButton = [self] { return self && self->handbrake; };
}

void DriveHudController::update() {
    if (engine::Input::getKeyDown(engine::Key::C) || engine::Input::getKeyDown(engine::Key::GamepadY))
        CarCameraChange();
    if (!car || !CarDashboards::instance) return;
    // The car's own engine-speed dial knows the rpm; the HUD dial shows the same.
    CarDashboards::instance->setRpmValue(car->interiorRpmMeter.targetValue);
    CarDashboards::instance->setSpeedValue(car->getSpeed());
}

void DriveHudController::CarCameraChange() {
    if (!car) return;
    if (auto* cameras = car->getComponent<CarCameras>()) cameras->CamChange();
}

}  // namespace game

#include "hud/DriveHudController.hpp"

#include "hud/CarCameras.hpp"
#include "hud/CarDashboards.hpp"
#include "menus/LoadingManager.hpp"
#include "menus/SoundManager.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/Adverts.hpp"
#include "platform/services/Services.hpp"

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
    if (engine::Input::getKeyDown(engine::Key::Escape) || engine::Input::getKeyDown(engine::Key::GamepadBack))
        HomeEvent();
    if (!car || !CarDashboards::instance) return;
    // The car's own engine-speed dial knows the rpm; the HUD dial shows the same.
    CarDashboards::instance->setRpmValue(car->interiorRpmMeter.targetValue);
    CarDashboards::instance->setSpeedValue(car->getSpeed());
}

void DriveHudController::CarCameraChange() {
    if (!car) return;
    if (auto* cameras = car->getComponent<CarCameras>()) cameras->CamChange();
}

void DriveHudController::HomeEvent() {
    engine::adverts().hideBanner();
    if (SoundManager* sounds = SoundManager::instance.get(); sounds && sounds->sfxSource)
        sounds->sfxSource->setMute(false);
    if (LoadingManager::instance)
        LoadingManager::instance->LoadScene(kGarageScene, true, true);
    else
        engine::log::warning("DriveHudController: no loading manager, cannot go back to the garage");
}

}  // namespace game

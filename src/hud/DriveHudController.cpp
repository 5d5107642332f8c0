/*
 * Connects the player's car to the HUD: it supplies the car's driver input through a hook, handles
 * the camera and home keys, and copies the car's readings to the displays. The analogue dials are
 * fed in update, the digital dashboard and pedal sound in lateUpdate. Each display is optional and
 * is skipped when its instance is absent.
 */
#include "hud/DriveHudController.hpp"

#include "hud/CarCameras.hpp"
#include "hud/CarDashboards.hpp"
#include "hud/DriverControls.hpp"
#include "hud/ModernDashboard.hpp"
#include "hud/Pedals.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/Adverts.hpp"
#include "platform/services/Services.hpp"
#include "services/LoadingManager.hpp"
#include "services/SoundManager.hpp"

namespace game {

void DriveHudController::start() {
    // A car set beforehand wins over the player's car.
    if (!car) car = CarMovement::playerCar;
    if (!car) return;
    // The car may call the hook after this controller is gone; the handbrake then reads as
    // released.
    engine::Ref<DriveHudController> self(*this);
    car->hooks.driver = [self] { return readDriverControls(self && self->handbrake); };
}

void DriveHudController::update() {
    if (engine::Input::getKeyDown(engine::Key::C) || engine::Input::getKeyDown(engine::Key::GamepadY))
        CarCameraChange();
    if (engine::Input::getKeyDown(engine::Key::Escape) || engine::Input::getKeyDown(engine::Key::GamepadBack))
        HomeEvent();
    if (!car || !CarDashboards::instance) return;
    // The car's own engine-speed dial knows the rpm; the HUD dial shows the same.
    CarDashboards::instance->setRpmValue(car->engineRpm());
    CarDashboards::instance->setSpeedValue(car->getSpeed());
}

void DriveHudController::lateUpdate() {
    showCar();
}

void DriveHudController::showCar() {
    if (!car) return;
    if (ModernDashboard::instance) {
        // The cast drops the fraction, so 99.9 shows as 99.
        ModernDashboard::instance->setSpeed(static_cast<int>(car->getSpeed()));
        ModernDashboard::instance->setGear(car->gearNumber());
    }
    if (Pedals::instance) Pedals::instance->setAudioValue(car->pedalAudioTarget());
}

void DriveHudController::CarCameraChange() {
    if (!car) return;
    if (auto* cameras = car->getComponent<CarCameras>()) cameras->CamChange();
}

void DriveHudController::HomeEvent() {
    engine::adverts().hideBanner();
    // The effects source may still be muted from the drive, so it is unmuted before the garage
    // loads.
    if (SoundManager* sounds = SoundManager::instance.get(); sounds && sounds->sfxSource)
        sounds->sfxSource->setMute(false);
    if (LoadingManager::instance)
        LoadingManager::instance->LoadScene(kGarageScene, true, true);
    else
        engine::log::warning("DriveHudController: no loading manager, cannot go back to the garage");
}

}  // namespace game

/*
 * Connects the player car to the HUD in both directions. start gives the car a hook through which
 * it reads the controls; update handles the keys and feeds the dials, and lateUpdate fills the
 * digital display and the pedal sound. Pausing is a small state machine: the panels and sounds
 * change at once, while time stops through a delayed call that resuming can cancel. The ways out
 * of the drive run the leavingDrive hook before they ask for a level restart or a scene load.
 */
#include "hud/GamePlayUIController.hpp"

#include "hud/CarCameras.hpp"
#include "hud/CarDashboards.hpp"
#include "hud/DriverControls.hpp"
#include "hud/ModernDashboard.hpp"
#include "hud/Pedals.hpp"
#include "levels/LevelManager.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Singleton.hpp"
#include "platform/services/Adverts.hpp"
#include "platform/services/Services.hpp"
#include "platform/time/Time.hpp"
#include "services/DialogPanel.hpp"
#include "services/LoadingManager.hpp"
#include "services/SoundManager.hpp"

namespace game {
namespace {

using engine::Input;
using engine::Key;

bool pressed(Key key, Key button) {
    return Input::getKeyDown(key) || Input::getKeyDown(button);
}

void muteEffects(bool mute) {
    if (SoundManager* sounds = SoundManager::instance.get(); sounds && sounds->sfxSource)
        sounds->sfxSource->setMute(mute);
}

void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

void hideParent(const engine::Ref<engine::Text>& text) {
    if (!text) return;
    if (engine::Transform* parent = text->transform().parent()) parent->gameObject().setActive(false);
}

bool dialogOpen() {
    const DialogPanel* dialog = DialogPanel::instance.get();
    return dialog && dialog->canvas && dialog->canvas->activeInHierarchy();
}

}  // namespace

void GamePlayUIController::awake() {
    // If registration is refused, this object stops here and leaves the labels' parents alone.
    if (!engine::registerSingleton(controller, *this)) return;
    hideParent(distanceText);
    hideParent(closeOvertakesText);
}

void GamePlayUIController::start() {
    if (!car) car = CarMovement::playerCar;
    if (!car) return;
    // The hook is stored on the car and may outlive this HUD, so it holds a checked reference
    // instead of a bare this; once the HUD is gone, its hand-brake button counts as released.
    engine::Ref<GamePlayUIController> self(*this);
    car->hooks.driver = [self] { return readDriverControls(self && self->handbrake); };
}

void GamePlayUIController::update() {
    readKeys();
    if (!car || !CarDashboards::instance) return;
    // The car's own engine-speed dial knows the rpm; the HUD dial shows the same.
    CarDashboards::instance->setRpmValue(car->engineRpm());
    CarDashboards::instance->setSpeedValue(car->getSpeed());
}

void GamePlayUIController::lateUpdate() {
    showCar();
}

// While a question is open, only its own buttons answer it.
void GamePlayUIController::readKeys() {
    if (dialogOpen()) return;
    const bool back = pressed(Key::Escape, Key::GamepadBack);
    const bool pause = pressed(Key::P, Key::GamepadStart);
    // While paused, both keys resume and the camera key is ignored. Returning here also keeps the
    // press that resumes from pausing or leaving in the same frame.
    if (paused_) {
        if (back || pause) ResumeEvent();
        return;
    }
    if (pressed(Key::C, Key::GamepadY)) CarCameraChange();
    // Pause is tested first, so pressing both keys in one frame pauses and does not leave the
    // drive.
    if (pause)
        PauseEvent();
    else if (back)
        HomeEvent();
}

void GamePlayUIController::showCar() {
    if (!car) return;
    if (ModernDashboard::instance) {
        // The cast drops the fraction: 99.9 shows as 99.
        ModernDashboard::instance->setSpeed(static_cast<int>(car->getSpeed()));
        ModernDashboard::instance->setGear(car->gearNumber());
    }
    if (Pedals::instance) Pedals::instance->setAudioValue(car->pedalAudioTarget());
}

void GamePlayUIController::CarCameraChange() {
    if (!car) return;
    if (auto* cameras = car->getComponent<CarCameras>()) cameras->CamChange();
}

void GamePlayUIController::PauseEvent() {
    muteEffects(true);
    // The car's sounds are muted separately, because muteEffects reaches only the sound manager's
    // effects source.
    if (car) car->carSounds.Mute();
    setShown(pausePanel, true);
    setShown(gamePlayPanel, false);
    engine::adverts().showBanner();
    paused_ = true;
    // A second pause within the delay replaces the pending call. Otherwise its handle would be
    // overwritten and ResumeEvent could no longer cancel it.
    if (pauseInvoke_) stopRoutine(pauseInvoke_);
    pauseInvoke_ = invoke([this] { PauseInvoke(); }, kPauseDelay);
}

void GamePlayUIController::PauseInvoke() {
    // The call has now run, so the handle is emptied and a later resume has nothing to stop.
    pauseInvoke_ = {};
    engine::Time::setTimeScale(0.0f);
}

// A resume inside the pause's last frames cancels the stop still to come, which would freeze the drive
// with the HUD back on screen.
void GamePlayUIController::ResumeEvent() {
    if (pauseInvoke_) stopRoutine(pauseInvoke_);
    pauseInvoke_ = {};
    engine::adverts().hideBanner();
    muteEffects(false);
    // Without a camera rig the car is heard from outside.
    if (car)
        car->carSounds.ChangeSound(car->hooks.activeCamera ? car->hooks.activeCamera()
                                                           : CamLocation::Exterior);
    engine::Time::setTimeScale(1.0f);
    paused_ = false;
    setShown(gamePlayPanel, true);
    setShown(pausePanel, false);
}

void GamePlayUIController::MenuEvent() {
    // The answer comes later, when this HUD may already be gone, so the callback checks the
    // reference before leaving. Answering no runs an empty callback and the drive goes on.
    engine::Ref<GamePlayUIController> self(*this);
    DialogPanel::Ask(
        {"", false, "OPEN_GARAGE_QUESTION", "YES", "NO"},
        [self] {
            if (self) self->leaveDrive();
        },
        [] {});
}

void GamePlayUIController::RestartEvent() {
    // Runs before the restart is requested, so the hook still sees the drive that is ending.
    if (leavingDrive) leavingDrive();
    engine::adverts().hideBanner();
    muteEffects(false);
    if (LevelManager::instance)
        LevelManager::instance->RestartLevel();
    else
        engine::log::warning("GamePlayUIController: no level manager, cannot restart the drive");
}

void GamePlayUIController::HomeEvent() {
    leaveDrive();
}

// Both the confirmed question and the direct exit end here, so leavingDrive runs on either path,
// and before the load is requested.
void GamePlayUIController::leaveDrive() {
    if (leavingDrive) leavingDrive();
    engine::adverts().hideBanner();
    muteEffects(false);
    if (LoadingManager::instance)
        LoadingManager::instance->LoadScene(kGarageScene, true, true);
    else
        engine::log::warning("GamePlayUIController: no loading manager, cannot go back to the garage");
}

}  // namespace game

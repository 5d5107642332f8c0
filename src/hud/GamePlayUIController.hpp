#pragma once

#include <functional>

#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Object.hpp"
#include "platform/time/Routine.hpp"
#include "platform/ui/Text.hpp"
#include "vehicle/CarMovement.hpp"

namespace game {

// The driving scene's HUD: it drives the player car with the HUD's controls and shows the car on the
// dials, and its buttons pause, resume, switch the camera, restart the drive or leave for the garage.
// It also holds the labels the road fills in (wrong way, distance, close overtakes). Keys: C or a
// controller's Y switch the camera, P or Start pause, Escape or Back leave for the garage (while
// paused, they resume). One per driving scene.
class GamePlayUIController : public engine::Component {
  public:
    static inline engine::Ref<GamePlayUIController> controller;

    engine::Ref<engine::Text> wrongWayText;
    // Their parents stay hidden until the game manager shows them for the kinds that count.
    engine::Ref<engine::Text> distanceText;
    engine::Ref<engine::Text> closeOvertakesText;
    engine::Ref<engine::GameObject> pausePanel;
    engine::Ref<engine::GameObject> gamePlayPanel;
    engine::Ref<engine::GameObject> CloseOvertakeCounterUI;
    // The hand-brake button is held; the car reads it every frame.
    bool handbrake = false;
    // The player car, when none is given.
    engine::Ref<CarMovement> car;
    // Runs as the drive is left for the garage or restarted: a free ride that earns pays then.
    std::function<void()> leavingDrive;

    static constexpr const char* kGarageScene = "Garage";
    // Time stops this long (scaled seconds) after the pause button, so the pause panel shows first.
    static constexpr float kPauseDelay = 0.05f;

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void references(engine::ReferenceVisitor& visit) override {
        visit(wrongWayText, distanceText, closeOvertakesText, pausePanel, gamePlayPanel,
              CloseOvertakeCounterUI, car);
    }

    void CarCameraChange();
    void PauseEvent();
    void PauseInvoke();
    void ResumeEvent();
    // Asks before leaving for the garage.
    void MenuEvent();
    void RestartEvent();
    // Leaves for the garage without a question.
    void HomeEvent();
    void HandBrake(bool brake) { handbrake = brake; }

    // Paused from the button until resumed.
    bool paused() const { return paused_; }
    // The digital display shows the car's speed and gear as the frame leaves them, and the pedals' engine
    // sound glides towards what the car asked for.
    void showCar();

  private:
    void readKeys();
    void leaveDrive();

    bool paused_ = false;
    engine::RoutineHandle pauseInvoke_;
};

}  // namespace game

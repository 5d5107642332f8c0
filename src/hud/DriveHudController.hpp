#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "vehicle/CarMovement.hpp"

namespace game {

// The driving HUD's link to the player car: the camera button and the C key switch the car's camera,
// the hand-brake button is read by the car through its hook, and the analogue HUD dials follow the
// car's speed and engine speed. The home button and Escape go back to the garage.
class DriveHudController : public engine::Component {
  public:
    // The player car, when none is given.
    engine::Ref<CarMovement> car;
    bool handbrake = false;

    void start() override;
    void update() override;
    void references(engine::ReferenceVisitor& visit) override { visit(car); }

    static constexpr const char* kGarageScene = "Garage";

    void CarCameraChange();
    // Back to the garage without a question.
    void HomeEvent();
    void HandBrake(bool brake) { handbrake = brake; }
};

}  // namespace game

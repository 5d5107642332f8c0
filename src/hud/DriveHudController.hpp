#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "vehicle/CarMovement.hpp"

namespace game {

// The driving HUD's link to the player car: it drives the car with the HUD's controls, the camera button
// and the C key switch the car's camera, and the dials and the pedals' engine sound follow the car. The
// home button and Escape go back to the garage.
class DriveHudController : public engine::Component {
  public:
    // The player car, when none is given.
    engine::Ref<CarMovement> car;
    bool handbrake = false;

    void start() override;
    void update() override;
    void lateUpdate() override;
    void references(engine::ReferenceVisitor& visit) override { visit(car); }

    static constexpr const char* kGarageScene = "Garage";

    void CarCameraChange();
    // Back to the garage without a question.
    void HomeEvent();
    void HandBrake(bool brake) { handbrake = brake; }
    // The digital display shows the car's speed and gear as the frame leaves them, and the pedals' engine
    // sound glides towards what the car asked for.
    void showCar();
};

}  // namespace game

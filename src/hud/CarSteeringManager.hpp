#pragma once

#include "hud/SteeringType.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Object.hpp"

namespace game {

// Picks the steering control (on-screen wheel or tilt) and gives the car its steering value:
// negative left, positive right; about -1..1 for the wheel and up to +-2.25 for tilt.
class CarSteeringManager : public engine::Component {
  public:
    static inline engine::Ref<CarSteeringManager> instance;
    static constexpr float kTiltRange = 2.25f;

    engine::Ref<engine::GameObject> steeringWheelType;
    engine::Ref<engine::GameObject> accelerationType;
    SteeringType steeringType = SteeringType::SteeringWheel;

    void awake() override;
    void start() override;
    void references(engine::ReferenceVisitor& visit) override { visit(steeringWheelType, accelerationType); }

    void SetSteeringType(SteeringType type);
    // Each read of the tilt value advances its smoothing.
    float getSteeringValue();
    // The steering keys or a controller's stick: -1 left, 1 right, 0 released. With the on-screen wheel
    // they turn the wheel; with tilt steering they tilt along with the device, so that they steer
    // whatever the control, and a machine without an accelerometer still steers with them.
    void setKeyTurn(float direction) { keyTurn = direction; }

  private:
    float tiltValue();

    float lastAccelerationValue = 0.0f;
    float keyTurn = 0.0f;
};

}  // namespace game

#pragma once

#include <array>

#include "platform/physics/WheelCollider.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/Transform.hpp"
#include "vehicle/CarLight.hpp"

namespace game {

// A simulated wheel and the model drawn for it.
struct Wheel {
    engine::Ref<engine::Transform> wheelTransform;
    engine::Ref<engine::WheelCollider> wheelCollider;

    void references(engine::ReferenceVisitor& visit) { visit(wheelTransform, wheelCollider); }
};

struct FrontWheels {
    bool useMotor = false;
    Wheel FrontLeft;
    Wheel FrontRight;
};

struct RearWheels {
    bool useMotor = false;
    Wheel RearLeft;
    Wheel RearRight;
};

// The one place that writes to a car's physics wheels: drive torque, brakes, steering, grip and the
// upgrade values, and the wheel models' poses.
class Wheels {
  public:
    // The hand brake switches the sideways grip to these values.
    static constexpr float kHandbrakeExtremum = 1.0f;
    static constexpr float kHandbrakeAsymptote = 0.75f;
    // Share of the hand-brake force that reaches each rear wheel.
    static constexpr float kHandbrakeTorqueShare = 0.1f;

    FrontWheels frontWheels;
    RearWheels rearWheels;

    // Binds the wheel models (each the first child of its physics wheel) and saves the sideways grip
    // that releasing the hand brake restores. False, with a log line, when a physics wheel is missing;
    // the other operations then leave the missing wheels alone.
    bool Start();

    void setRadius(float value);
    void setFrontSuspensionHeight(float value);
    void setRearSuspensionHeight(float value);
    // Every wheel takes the front-left wheel's curve shapes with this stiffness.
    void setRoadGrip(float value);
    void setForce(float force);
    void setSteerAngle(float angle);
    float getSteerAngle() const;
    void setHandBreakeForce(float breakeForce);
    // The light, when given, is switched off for force 0 and on otherwise.
    void setFootBreakeForce(float breakeForce, CarLight* breakeLight);
    void setWheelPositions();

    // The first road grip ever applied, 0 until then.
    float firstRoadGrip() const { return roadGrip; }

    // Front left, front right, rear left, rear right.
    std::array<Wheel*, 4> all();
    void references(engine::ReferenceVisitor& visit);

  private:
    std::array<Wheel*, 2> front();
    std::array<Wheel*, 2> rear();
    template <std::size_t N, class Action>
    void each(std::array<Wheel*, N> wheels, Action action);

    float sidewayAsymptote = 0.0f;
    float sidewayExtremum = 0.0f;
    float roadGrip = 0.0f;
    bool handbrake = false;
};

}  // namespace game

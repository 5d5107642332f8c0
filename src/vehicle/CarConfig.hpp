#pragma once

#include <vector>

#include "platform/scene/Object.hpp"
#include "platform/scene/Transform.hpp"

namespace game {

enum class GameMode { Menu = 0, GamePlay = 1 };
enum class GearTypes { Manuel = 0, RealAutomatic = 1, FullAutomatic = 2 };

// A gearbox. Each gear covers a band of speeds whose width is EngineTorque / ratio / LastGearRatio.
struct Gear {
    std::vector<float> GearboxGearRatio;  // first gear at index 0
    float ReverseGearRatio = 0.0f;
    float LastGearRatio = 0.0f;

    // Width of one gear's speed band in km/h.
    float bandWidth(float engineTorque, float ratio) const { return engineTorque / ratio / LastGearRatio; }
    // Top of the highest band: the car's top speed.
    float topSpeed(float engineTorque) const;
};

struct CarConfig {
    static constexpr float MaxSteerAngle = 30.0f;
    static constexpr float WheelSteeringMaxAngle = 500.0f;

    float skidmarkWidth = 0.0f;
    float IdleRPM = 0.0f;
    float MaxEngineRPM = 0.0f;
    float EngineTorque = 0.0f;
    float BreakePower = 0.0f;
    GearTypes gearType = GearTypes::FullAutomatic;
    engine::Ref<engine::Transform> steeringWheelTrans;
    engine::Ref<engine::Transform> CenterOfMass;
    Gear GearSettings;
    engine::Ref<engine::Transform> RearRayTrans;

    void references(engine::ReferenceVisitor& visit) {
        visit(steeringWheelTrans, CenterOfMass, RearRayTrans);
    }
};

}  // namespace game

#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/ContentReader.hpp"
#include "platform/math/Vector.hpp"
#include "platform/physics/WheelSettings.hpp"
#include "vehicle/CarConfig.hpp"

namespace game {

// Shared by the four physics wheels of a car.
struct WheelContent {
    float radius = 0.0f;
    float mass = 0.0f;
    float suspensionDistance = 0.0f;
    engine::JointSpring spring;
    // Height of the tyre's grip above the bottom of the wheel at rest (see WheelCollider).
    float forceAppPointDistance = 0.0f;
    bool antiLock = false;
};

// One car as the content file describes it; every value already checked.
struct CarContent {
    std::string id;
    float mass = 0.0f;
    engine::Vec3 bodySize;
    engine::Vec3 bodyCenter;
    engine::Vec3 centerOfMass;
    WheelContent wheel;
    // Mount points in the body's space: front left, front right, rear left, rear right.
    std::array<engine::Vec3, 4> wheelPositions;
    bool frontMotor = false;
    bool rearMotor = false;
    engine::WheelFrictionCurve forwardFriction;
    engine::WheelFrictionCurve sidewaysFriction;
    Gear gear;
    GearTypes gearType = GearTypes::FullAutomatic;
    float engineTorque = 0.0f;
    // The stock brake: foot-brake torque, and the force the hand brake takes from it.
    float brakePower = 0.0f;
    float idleRpm = 0.0f;
    float maxEngineRpm = 0.0f;
    float skidmarkWidth = 0.0f;
};

struct CarContentList {
    std::vector<CarContent> cars;
    // One line per rejected car (or for the whole file), naming the source, the car and the field.
    std::vector<std::string> errors;

    const CarContent* find(std::string_view id) const;
};

// The gear ratios of a gearbox object ("ratios", "reverse", "finalDrive"), as cars and engines give them.
Gear readGear(const content::Object& gearbox);

// Cars of a content text (an object with a "cars" list); bad cars are left out and logged.
CarContentList parseCarContent(std::string_view text, std::string_view source);
// The shipped cars, "content/cars".
CarContentList loadCarContent(std::string_view path = "content/cars");

}  // namespace game

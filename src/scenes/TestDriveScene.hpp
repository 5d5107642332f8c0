#pragma once

#include <string_view>

#include "platform/math/Vector.hpp"
#include "platform/scene/SceneBuild.hpp"
#include "vehicle/CarMovement.hpp"

namespace scenes {

// One car on a marked road with its camera rig and the driving HUD, for trying and testing the car's
// handling. Desktop keys: W/S or Up/Down for the pedals, A/D or Left/Right to steer, Space for the hand
// brake, left Shift and left Control to change gear by hand, C to switch the camera.
engine::SceneBuild buildTestDriveScene(engine::Scene& scene);

// The car driven when the save names no car the garage has.
inline constexpr const char* kTestDriveCar = "coupe";

// The driving HUD (its minimap following the car) and the car the player chose in the garage (the test
// car when the save names none the garage has) with its fitted items and camera rig, on the ground at
// `position` facing `heading`, active. Nullptr, logged naming `scene`, when the content has no usable car.
game::CarMovement* buildChosenCar(engine::Vec3 position, std::string_view scene, float heading = 0.0f);

}  // namespace scenes

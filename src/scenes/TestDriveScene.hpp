#pragma once

#include "platform/scene/SceneBuild.hpp"

namespace scenes {

// One car on a marked road with its camera rig and the driving HUD, for trying and testing the car's
// handling. Desktop keys: W/S or Up/Down for the pedals, A/D or Left/Right to steer, Space for the hand
// brake, left Shift and left Control to change gear by hand, C to switch the camera.
engine::SceneBuild buildTestDriveScene(engine::Scene& scene);

// The car driven when the save names no car the garage has.
inline constexpr const char* kTestDriveCar = "coupe";

}  // namespace scenes

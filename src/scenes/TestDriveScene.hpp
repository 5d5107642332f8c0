#pragma once

#include "platform/scene/SceneBuild.hpp"

namespace scenes {

// One car on flat ground with the driving controls and the digital dashboard, for trying and testing
// the car's handling. Desktop keys: W/S or Up/Down for the pedals, A/D or Left/Right to steer, Space
// for the hand brake, left Shift and left Control to change gear by hand.
engine::SceneBuild buildTestDriveScene(engine::Scene& scene);

// The car the scene drives, "content/cars".
inline constexpr const char* kTestDriveCar = "coupe";

}  // namespace scenes

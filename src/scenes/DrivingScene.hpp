#pragma once

#include "platform/scene/SceneBuild.hpp"

namespace scenes {

// The driving scene "Scene": the city of the layout ("Map") with the traffic's waypoint network, the
// sun, and the car the player chose on the city's start pose with its camera rig and the driving HUD.
engine::SceneBuild buildDrivingScene(engine::Scene& scene);

}  // namespace scenes

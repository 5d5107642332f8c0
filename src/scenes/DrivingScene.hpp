#pragma once

#include <functional>

#include "modes/GameManager.hpp"
#include "platform/math/Vector.hpp"
#include "platform/scene/SceneBuild.hpp"

namespace scenes {

// The driving scene "Scene": the city of the layout ("Map") with the traffic's waypoint network, the
// endless highway clear of it, the sun, the player cars, the checkpoint and finish markers, the park
// task's points, the driving HUD with its minimap, and the game manager that starts the drive of the
// kind the player chose.
engine::SceneBuild buildDrivingScene(engine::Scene& scene);

// The player's side of a driving scene: the driving HUD with its minimap and result panels, the player
// cars standing inactive at `parking` facing `heading`, then the game manager over them, which wakes
// with the scene and drives the active car. `setUp` fills in the manager's other fields (road,
// markers, traffic) before it wakes. None, logged, when the content has no car to drive.
game::GameManager* buildDriver(engine::Vec3 parking, float heading,
                               const std::function<void(game::GameManager&)>& setUp = {});

}  // namespace scenes

#pragma once

#include "platform/scene/SceneBuild.hpp"

namespace scenes {

// The car the player chose on the endless highway, with the driving HUD and the highway's wrong-way
// warning and close-overtake count, for trying the road (no traffic drives on it yet). `twoWay` marks
// the centre line of a two-way road.
engine::SceneBuild buildHighwayScene(engine::Scene& scene, bool twoWay);

}  // namespace scenes

#pragma once

#include "hud/MinimapBarManager.hpp"
#include "platform/scene/Transform.hpp"
#include "traffic/GPSSystem.hpp"

namespace scenes {

// The minimap on the driving HUD's canvas, right of the view under the top buttons: a top-down view
// that turns with the car, drawn into a framed square by a second camera, with the marker in place of
// the car (its own layer, which only the minimap sees, drawn over the ground by a third camera), and
// the time, score and health bars under it. The marker waits at the origin until it is given a target.
// The scene wakes its objects once it is built, so the builder hands the parts over rather than leaving
// them to be found by their instances.
struct Minimap {
    game::GPSSystem& gps;
    game::MinimapBarManager& bars;
};
Minimap buildMinimap(engine::Transform& hud);

}  // namespace scenes

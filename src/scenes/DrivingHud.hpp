#pragma once

#include "hud/GamePlayUIController.hpp"
#include "scenes/Minimap.hpp"
#include "vehicle/CarContent.hpp"

namespace scenes {

// The driving HUD on one canvas (laid out for 1920x1080): the steering wheel bottom left, the hand
// brake and the pedals bottom right, the camera, home and pause buttons top right, the analogue
// engine-speed and speed dials top left, the digital speed and gear at the top with the distance and
// close-overtake counters under it, and the pause menu over it all. Also the controls behind it
// (pedals, steering, desktop keys) and their link to the player car. Built before the car, so that the
// controls update ahead of it every frame; the dials' ranges come from the car's content.
// Hands back its minimap and the HUD's controller.
struct DrivingHudParts {
    Minimap minimap;
    game::GamePlayUIController& hud;
};
DrivingHudParts buildDrivingHud(const game::CarContent& car);

}  // namespace scenes

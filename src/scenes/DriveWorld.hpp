#pragma once

#include "vehicle/CarContent.hpp"
#include "vehicle/CarMovement.hpp"

namespace scenes {

// The sun over a driving scene, high in the south-west.
void buildSun();

// The car's camera rig: "Exterior" behind and above the car, then "Interior" at the driver's eye. The
// group starts as a child of the car, which must carry the tag "Player"; the rig detaches it.
void buildCarCameras(game::CarMovement& car, const game::CarContent& content);

}  // namespace scenes

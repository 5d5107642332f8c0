#pragma once

#include "vehicle/CarContent.hpp"
#include "vehicle/CarMovement.hpp"

namespace scenes {

// Flat ground to drive on: an asphalt plane with a marked road along +z (lanes, edges and a cross line
// every 50 m, so speed shows), cones along the edges and crates beside the road for scale; the sun.
void buildDriveGround();

// The sun over a driving scene, high in the south-west.
void buildSun();

// The car's camera rig: "Exterior" behind and above the car, then "Interior" at the driver's eye. The
// group starts as a child of the car, which must carry the tag "Player"; the rig detaches it.
void buildCarCameras(game::CarMovement& car, const game::CarContent& content);

}  // namespace scenes

#pragma once

#include <vector>

#include "garage/Car.hpp"
#include "garage/CarCatalog.hpp"
#include "platform/math/Vector.hpp"
#include "vehicle/CarContent.hpp"

namespace scenes {

// The cars of a driving scene, one for each car the garage can make active: each with the items fitted
// to it in the garage and its camera rig, tagged "Player", standing on the ground at `ground` facing
// `heading`, inactive until the game manager wakes the one the player drives.
std::vector<game::Car> buildPlayerCars(const game::CarCatalog& catalog, engine::Vec3 ground, float heading);

// The physics of the car the game manager will drive: the active car, or the garage's first one when
// the save names a car the garage does not have. None for a catalog without cars.
const game::CarContent* drivenCarContent(const game::CarCatalog& catalog);

}  // namespace scenes

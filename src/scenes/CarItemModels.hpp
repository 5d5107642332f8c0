#pragma once

#include "garage/GarageContent.hpp"
#include "scenes/CarModel.hpp"
#include "vehicle/CarContent.hpp"
#include "vehicle/CarMovement.hpp"

namespace scenes {

// Builds, hidden, the model of every spoiler, roof and rim item of a garage car at the child path its
// content names; the car's properties show the fitted one. The last name of the path picks the design
// (Lip, Wing, Scoop, Rack, RimStock, RimSport, RimRace); another name gets the design of the item's
// rank in its list, with a log line. Rims are drawn for the front-left wheel model. Hands back the
// painted parts.
PaintedParts buildItemModels(game::CarMovement& car, const game::CarContent& physics,
                             const game::GarageCar& items);

// The whole look of a garage car: buildCarModel (tyres only when rim items bring the rims) and the item
// models. The parts it hands back are the body to give fitCarProperties.
PaintedParts buildGarageCarModel(game::CarMovement& car, const game::CarContent& physics,
                                 const game::GarageCar& items);

}  // namespace scenes

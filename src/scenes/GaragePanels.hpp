#pragma once

#include <functional>

#include "platform/scene/Transform.hpp"
#include "scenes/UiBuilder.hpp"

namespace game {
class AirSuspensionManager;
class CarFeaturesManager;
class CarProperties;
}  // namespace game

// Pieces of the garage's UI, built here so the garage scene only has to place them.
namespace scenes {

// A panel of the four stat bars (top speed, handling, brake, acceleration), each a caption, a back
// slider for the top upgrade, a front slider for the car's figure and a value text. The manager is on
// the panel and registers as the instance.
game::CarFeaturesManager& buildCarFeatures(engine::Transform& parent, const ui::Place& place);

// The air-suspension control: up and down hold buttons for the front and the rear, its looping sound
// at the effect volume. Built hidden; the modification menu shows it while an air suspension is
// clicked. `shownCar` answers the car the garage shows.
game::AirSuspensionManager& buildAirSuspension(engine::Transform& parent, const ui::Place& place,
                                               std::function<game::CarProperties*()> shownCar);

}  // namespace scenes

#pragma once

#include <vector>

#include "garage/Car.hpp"

namespace game {
class FreeCamera;
}

namespace scenes {

// The garage's menu canvas "MenuCanvas": the HUD with the money, the main menu, the showroom controls
// over the cars, the modification view with its item list, the level selection and the settings screen,
// with the garage manager working them. The cars are the ones standing in the scene, in showroom order.
// The camera learns where on the screen to frame the car in each view, and drags behind the controls
// turn it.
void buildGarageMenu(std::vector<game::Car> cars, game::FreeCamera& camera);

}  // namespace scenes

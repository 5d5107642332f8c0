#pragma once

#include <vector>

#include "garage/Car.hpp"

namespace scenes {

// The garage's menu canvas "MenuCanvas": the HUD with the money, the main menu, the showroom controls
// over the cars, the modification view with its item list, the level selection and the settings screen,
// with the garage manager working them. The cars are the ones standing in the scene, in showroom order.
void buildGarageMenu(std::vector<game::Car> cars);

}  // namespace scenes

#pragma once

#include "vehicle/DriverInput.hpp"

namespace game {

// The driver's input from the driving HUD: its pedals and steering (which the keys and a controller press
// and turn as well, see KeyboardDriving), the hand brake on its button, Space or a controller's A, and
// the shifts on left Shift and left Control or a controller's right and left shoulder.
DriverInput readDriverControls(bool handBrakeButton);

}  // namespace game

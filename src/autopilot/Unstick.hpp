#pragma once

#include "vehicle/DriverInput.hpp"

namespace game {

// A driver pressing on and going nowhere (against a kerb, a wall or a car it ran into) backs off for a
// moment with the wheels turned the other way, then drives on as planned.
class Unstick {
  public:
    // Held against something this long, seconds, the car backs off for this long.
    static constexpr float kStuckAfter = 2.5f;
    static constexpr float kBackOff = 1.5f;

    // The input to give the car: the planned one, or backing off while stuck. `speed` is along the
    // car's heading, m/s.
    DriverInput filter(float speed, float seconds, const DriverInput& planned);

  private:
    float stuckFor_ = 0.0f;
    float backing_ = 0.0f;
    float steering_ = 0.0f;
};

}  // namespace game

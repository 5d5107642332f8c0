#pragma once

#include "platform/scene/Component.hpp"

namespace game {

// Shows an on-screen pedal going down while it is pressed, by a finger on it or by the keys or a
// controller: the pedal image sinks and darkens. It reads the pedal the player is pressing from the
// pedals and writes nothing back.
class PedalPress : public engine::Component {
  public:
    // The pedal's value when pressed: 1 the throttle, -1 the brake.
    float value = 1.0f;

    void update() override;

    // 0 up .. 1 fully down.
    float pressed() const { return pressed_; }

  private:
    float pressed_ = 0.0f;
};

}  // namespace game

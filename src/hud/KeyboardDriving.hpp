#pragma once

#include "platform/scene/Component.hpp"

namespace game {

// Desktop keys for the on-screen controls: W or Up presses the throttle, S or Down the brake, A/D or
// Left/Right turn the steering wheel. The pedals are only told when the keys change, so the on-screen
// pedals keep working beside them.
class KeyboardDriving : public engine::Component {
  public:
    void update() override;

  private:
    float pedalKeys_ = 0.0f;
};

}  // namespace game

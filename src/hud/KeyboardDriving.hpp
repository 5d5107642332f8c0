#pragma once

#include "platform/scene/Component.hpp"

namespace game {

// Desktop keys and a game controller for the on-screen controls: W or Up (or the right trigger) presses
// the throttle, S or Down (or the left trigger) the brake, A/D or Left/Right (or the left stick) steer,
// with the on-screen wheel or with tilt steering. The pedals are only told when these change, so the
// on-screen pedals keep working beside them.
class KeyboardDriving : public engine::Component {
  public:
    void update() override;

  private:
    float pedalKeys_ = 0.0f;
};

}  // namespace game

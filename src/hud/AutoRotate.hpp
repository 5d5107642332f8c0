#pragma once

#include "platform/scene/Component.hpp"

namespace game {

// Turns its object about the vertical axis.
class AutoRotate : public engine::Component {
  public:
    float rotateSpeed = 5.0f;  // degrees per second

    void update() override;
};

}  // namespace game

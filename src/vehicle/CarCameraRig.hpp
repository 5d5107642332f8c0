#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/Transform.hpp"

namespace game {

// The camera rig a driven car carries, whichever views it holds; a showroom car has it removed.
class CarCameraRig : public engine::Component {
  public:
    // The group of the cameras, which follows the car on its own (the highway carries it along).
    engine::Ref<engine::Transform> cameraGroup;
};

}  // namespace game

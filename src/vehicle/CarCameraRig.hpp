#pragma once

#include "platform/scene/Component.hpp"

namespace game {

// The camera rig a driven car carries, whichever views it holds; a showroom car has it removed.
class CarCameraRig : public engine::Component {};

}  // namespace game

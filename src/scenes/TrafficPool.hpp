#pragma once

#include <vector>

#include "platform/scene/GameObject.hpp"
#include "platform/scene/Object.hpp"

namespace scenes {

// The traffic of the driving scene: the holder "AICars" with `count` traffic cars as its children, the
// styles of the traffic content taken in turn. Each car is inactive and kinematic, standing at road
// height (the road at y 0), and carries the tag "AICar" on every one of its objects: a CarAISystem with
// its wheels, the rays "FL", "FM", "FR" across the nose, "CenterOfMass" and the painted "Body". Returns
// the cars, for the game manager to bring to life; none (with a log line) when the content has no style.
std::vector<engine::Ref<engine::GameObject>> buildTrafficPool(int count);

}  // namespace scenes

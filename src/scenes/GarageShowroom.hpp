#pragma once

#include <functional>
#include <vector>

#include "platform/math/Vector.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"

namespace scenes {

// The hall the garage shows its cars in: a round studio whose floor curves up into the wall behind the
// car, a glossy black turntable that turns slowly and mirrors the car standing on it, studio light
// strips around it and a band of light along the wall. The lights stand clear of the view from the
// camera's first heading. Returns the turntable, on which the car stands go; `shownCar` answers the car
// to mirror.
engine::Transform& buildShowroom(float cameraHeading, std::function<engine::GameObject*()> shownCar);

// A surface of revolution about the vertical axis: the profile's points (distance from the axis,
// height) turned a full circle. It faces the profile's left as it runs: up for a profile running
// outwards, inwards for one running upwards.
engine::MeshPtr revolve(const std::vector<engine::Vec2>& profile, int segments);

}  // namespace scenes

#pragma once

#include "levels/Level.hpp"
#include "platform/scene/GameObject.hpp"

namespace scenes {

// The park task's template, inactive, at the level's pose: a root whose child "PARK_AREA" is the marked
// box, width by length, lying on the surface there (road or pavement) with its ground tagged "park" a few
// millimetres above it, its frame drawn in lines, a minimap marker kept in view by a distance keeper, and an
// animator whose bool "Active" lights the box while the car stands wholly inside.
engine::GameObject& buildParkTemplate(const game::ParkTemplate& place);

}  // namespace scenes

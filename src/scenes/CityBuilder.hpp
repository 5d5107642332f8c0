#pragma once

#include "platform/scene/GameObject.hpp"
#include "traffic/CityLayout.hpp"

namespace scenes {

// The city of the layout as one object "Map" (so the highway kinds can hide it all at once): the
// ground, the kerbed pavements, the squares and the parking lot, the road markings, the buildings with
// their window bands and the wall round it all. Everything of one material is one mesh (the buildings:
// one a district, so the camera can leave districts out), and the ground, the pavements, the buildings
// and the wall are one static collider each.
engine::GameObject& buildCity(const game::CityLayout& layout);

}  // namespace scenes

#pragma once

#include "platform/scene/GameObject.hpp"
#include "traffic/CityLayout.hpp"

namespace scenes {

// The city of the layout as one object "Map" (so the highway kinds can hide it all at once): the
// ground, the kerbed pavements with lawns inside them round the buildings, the squares and the parking
// lot, the road markings, the buildings with rows of windows on every front and the wall round it all.
// Everything of one material is one mesh (the buildings and their windows: one a district, so the
// camera can leave districts out), and the ground, the pavements, the buildings and the wall are one
// static collider each (the lawns are part of the pavements').
engine::GameObject& buildCity(const game::CityLayout& layout);

}  // namespace scenes

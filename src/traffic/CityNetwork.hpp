#pragma once

#include <string>

#include "traffic/CityLayout.hpp"
#include "traffic/Waypoints.hpp"

namespace game {

// The traffic's network of the city's streets: one path per street between two crossings, both lanes
// running the street's way, and at every crossing one short path from each street coming in to each
// street going out (straight across, or a quarter circle for a turn and the ring road's bends). A street
// path branches into its crossing paths, which tell the lanes apart: the left lane may turn left, the
// right lane right, both go straight on. Start points lie along the streets, clear of the crossings.
WaypointMap makeCityNetwork(const CityLayout& layout);

// The network resource's text as the generator writes it.
std::string cityNetworkText(const CityLayout& layout);

}  // namespace game

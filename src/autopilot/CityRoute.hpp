#pragma once

#include <vector>

#include "platform/math/Vector.hpp"

namespace game {

class WaypointSystem;

// One place of a route through the city, in the right lane, with the speed its street allows.
struct RoutePoint {
    engine::Vec3 position;
    float maxSpeed = 0.0f;  // km/h
};

// The shortest way along the traffic's network from a car at `from` facing `heading` (degrees) to the
// point of the network nearest `to`, in the right lane, ending at `to` itself. Empty when the network is
// empty. The streets are one-way, so the route starts on a path running the way the car faces.
std::vector<RoutePoint> planCityRoute(const WaypointSystem& network, engine::Vec3 from, float heading,
                                      engine::Vec3 to);

}  // namespace game

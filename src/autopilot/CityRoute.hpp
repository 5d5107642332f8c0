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

// Where a route's goal lies: on a street, so the car passes it and drives on along the street, or off
// the streets (a square, the parking lot), where the car turns off at the nearest point and slows for it.
enum class RouteGoal { OnStreet, OffStreet };

// The speed of a route's last stretch to a goal off the streets, km/h.
inline constexpr float kOffStreetSpeed = 20.0f;

// The shortest way along the traffic's network from a car at `from` facing `heading` (degrees) to the
// point of the network nearest `to`, in the right lane, ending at `to` itself. Empty when the network is
// empty. The streets are one-way, so the route starts on a path running the way the car faces.
std::vector<RoutePoint> planCityRoute(const WaypointSystem& network, engine::Vec3 from, float heading,
                                      engine::Vec3 to, RouteGoal goal = RouteGoal::OnStreet);

}  // namespace game

#include "autopilot/CityRoute.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <queue>
#include <unordered_map>
#include <utility>

#include "autopilot/DriveControl.hpp"
#include "platform/math/Mathf.hpp"
#include "traffic/WaypointSystem.hpp"

namespace game {
namespace {

using autopilot::flatDistance;
using engine::Vec3;

// A car more than this far off a path's heading is not driving along it, degrees.
constexpr float kAlongPath = 60.0f;
// The speed towards a goal that is off the network, km/h.
constexpr float kEndSpeed = 30.0f;
// Lanes passing a goal closer than this are as good as the nearest, metres: a car on any of them
// reaches a marker there.
constexpr float kLaneSlack = 3.0f;

struct Place {
    const Waypoint* path = nullptr;
    int point = 0;
};

// Where a path leads on: its end path, or every path that names it as its start.
std::vector<Place> successors(const WaypointSystem& network, const Waypoint& path) {
    std::vector<Place> next;
    if (path.endWaypointId >= 0) {
        if (const Waypoint* end = network.getWaypointWithId(path.endWaypointId))
            next.push_back({end, path.endWaypointPointId});
        return next;
    }
    for (const Waypoint& other : network.getWaypoints().waypoints)
        if (other.startWaypointId == path.id) next.push_back({&other, 0});
    return next;
}

// Metres along the path from point `from` to point `to`.
float pathLength(const Waypoint& path, int from, int to) {
    float length = 0.0f;
    const auto last = std::min(static_cast<std::size_t>(std::max(to, 0)), path.points.size() - 1);
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)) + 1; i <= last; ++i)
        length += flatDistance(path.points[i - 1].position, path.points[i].position);
    return length;
}

float pathLength(const Waypoint& path, int from) {
    return pathLength(path, from, static_cast<int>(path.points.size()) - 1);
}

// The point nearest `at` whose path runs within kAlongPath of the heading.
Place nearestAlong(const WaypointSystem& network, Vec3 at, float heading) {
    Place best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Waypoint& path : network.getWaypoints().waypoints) {
        for (int i = 0; i + 1 < static_cast<int>(path.points.size()); ++i) {
            if (std::fabs(engine::deltaAngle(heading, network.eulerAnglesCalculator(path, i))) > kAlongPath)
                continue;
            const float d = flatDistance(path.points[static_cast<std::size_t>(i)].position, at);
            if (d < bestDistance) {
                bestDistance = d;
                best = {&path, i};
            }
        }
    }
    return best;
}

// The right lane at a point of the path. The network gives none at a path's last point (it repeats the
// one before), so there the lane keeps the offset it had at the point before.
Vec3 laneAt(const WaypointSystem& network, const Waypoint& path, int point) {
    if (point + 1 < static_cast<int>(path.points.size()) || point == 0)
        return network.getActivePosition(path, point, 1);
    const auto before = static_cast<std::size_t>(point - 1);
    return path.points[static_cast<std::size_t>(point)].position +
           (network.getActivePosition(path, point - 1, 1) - path.points[before].position);
}

float distanceToSegment(Vec3 at, Vec3 a, Vec3 b) {
    const Vec3 along{b.x - a.x, 0.0f, b.z - a.z};
    const float length = engine::dot(along, along);
    const float t =
        length > 0.0f
            ? engine::clamp(engine::dot(Vec3{at.x - a.x, 0.0f, at.z - a.z}, along) / length, 0.0f, 1.0f)
            : 0.0f;
    return flatDistance(at, a + along * t);
}

// The places where a lane passes `at` closely, or as closely as the nearest one does, each the first
// point of the stretch that passes it. At a crossing every path across it passes the middle.
std::vector<Place> passingLanes(const WaypointSystem& network, Vec3 at) {
    std::vector<std::pair<float, Place>> all;
    float best = std::numeric_limits<float>::max();
    for (const Waypoint& path : network.getWaypoints().waypoints)
        for (int i = 0; i + 1 < static_cast<int>(path.points.size()); ++i) {
            const float d = distanceToSegment(at, laneAt(network, path, i), laneAt(network, path, i + 1));
            best = std::min(best, d);
            all.push_back({d, Place{&path, i}});
        }
    std::vector<Place> near;
    for (const auto& [d, place] : all)
        if (d <= std::max(best, kLaneSlack)) near.push_back(place);
    return near;
}

// Every path's cheapest way from the start, by length. The start's path is left from where the car is,
// so a goal behind the car on its own path is reached the way round, entering that path again.
struct Search {
    std::unordered_map<const Waypoint*, float> cost;  // metres to the path's entry point
    std::unordered_map<const Waypoint*, const Waypoint*> cameFrom;
    std::unordered_map<const Waypoint*, int> entry;
};

Search searchFrom(const WaypointSystem& network, Place start) {
    Search search;
    using Entry = std::pair<float, const Waypoint*>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const auto leave = [&](const Waypoint& path, float spent) {
        for (const Place& next : successors(network, path)) {
            auto known = search.cost.find(next.path);
            if (known != search.cost.end() && known->second <= spent) continue;
            search.cost[next.path] = spent;
            search.cameFrom[next.path] = &path;
            search.entry[next.path] = next.point;
            open.push({spent, next.path});
        }
    };
    leave(*start.path, pathLength(*start.path, start.point));
    while (!open.empty()) {
        const auto [spent, path] = open.top();
        open.pop();
        if (spent > search.cost[path]) continue;
        leave(*path, spent + pathLength(*path, search.entry[path]));
    }
    return search;
}

// Metres from the start to the goal's place; none when it cannot be reached.
float costTo(const Search& search, Place start, Place goal) {
    if (goal.path == start.path && start.point <= goal.point)
        return pathLength(*start.path, start.point, goal.point);
    const auto known = search.cost.find(goal.path);
    if (known == search.cost.end()) return std::numeric_limits<float>::max();
    return known->second + pathLength(*goal.path, search.entry.at(goal.path), goal.point);
}

// The paths from the start's to the goal's, each with the point it is entered at.
std::vector<Place> chainTo(const Search& search, Place start, const Waypoint* goal) {
    std::vector<Place> chain;
    for (const Waypoint* at = goal;; at = search.cameFrom.at(at)) {
        chain.insert(chain.begin(), Place{at, search.entry.at(at)});
        if (search.cameFrom.at(at) == start.path) break;
    }
    chain.insert(chain.begin(), start);
    return chain;
}

void appendLane(const WaypointSystem& network, const Waypoint& path, int from, int to,
                std::vector<RoutePoint>& route) {
    for (int i = std::max(from, 0); i <= to && i + 1 < static_cast<int>(path.points.size()); ++i)
        route.push_back(
            {network.getActivePosition(path, i, 1), path.points[static_cast<std::size_t>(i)].maxSpeed});
}

}  // namespace

std::vector<RoutePoint> planCityRoute(const WaypointSystem& network, Vec3 from, float heading, Vec3 to,
                                      RouteGoal where) {
    const Place start = nearestAlong(network, from, heading);
    if (!start.path) return {};
    const Search search = searchFrom(network, start);
    Place goal;
    float cheapest = std::numeric_limits<float>::max();
    for (const Place& place : passingLanes(network, to))
        if (const float cost = costTo(search, start, place); cost < cheapest) {
            cheapest = cost;
            goal = place;
        }
    if (!goal.path) return {};
    std::vector<RoutePoint> route;
    // Already on the goal's path and short of the goal: straight on.
    if (start.path == goal.path && start.point <= goal.point) {
        appendLane(network, *start.path, start.point + 1, goal.point, route);
    } else {
        const std::vector<Place> chain = chainTo(search, start, goal.path);
        for (std::size_t i = 0; i < chain.size(); ++i) {
            const bool first = i == 0;
            const bool last = i + 1 == chain.size();
            appendLane(network, *chain[i].path, chain[i].point + (first ? 1 : 0),
                       last ? goal.point : std::numeric_limits<int>::max(), route);
        }
    }
    if (where == RouteGoal::OffStreet) {
        // Slow at the turn off the street and on the way across to the goal.
        if (!route.empty()) route.back().maxSpeed = kOffStreetSpeed;
        route.push_back({to, kOffStreetSpeed});
        return route;
    }
    const float lastSpeed = route.empty() ? kEndSpeed : route.back().maxSpeed;
    route.push_back({to, lastSpeed});
    // On past it along the street, so the car reaches `to` driving straight.
    appendLane(network, *goal.path, goal.point + 1, goal.point + 2, route);
    return route;
}

}  // namespace game

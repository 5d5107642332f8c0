#include "autopilot/CityRoute.hpp"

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

float pathLength(const Waypoint& path, int from) {
    float length = 0.0f;
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)) + 1; i < path.points.size(); ++i)
        length += flatDistance(path.points[i - 1].position, path.points[i].position);
    return length;
}

// The point nearest `at`; with a heading, only points whose path runs within kAlongPath of it.
Place nearest(const WaypointSystem& network, Vec3 at, const float* heading) {
    Place best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Waypoint& path : network.getWaypoints().waypoints) {
        for (int i = 0; i + 1 < static_cast<int>(path.points.size()); ++i) {
            if (heading &&
                std::fabs(engine::deltaAngle(*heading, network.eulerAnglesCalculator(path, i))) > kAlongPath)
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

// Paths from the start's to the goal's, cheapest by length; empty when the goal cannot be reached.
// The start's path is left from where the car is, so a goal behind the car on its own path is
// reached the way round, entering that path again.
std::vector<Place> shortestPaths(const WaypointSystem& network, Place start, const Waypoint* goal) {
    using Entry = std::pair<float, const Waypoint*>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    std::unordered_map<const Waypoint*, float> cost;
    std::unordered_map<const Waypoint*, const Waypoint*> cameFrom;
    std::unordered_map<const Waypoint*, int> entry;
    const auto leave = [&](const Waypoint& path, float spent) {
        for (const Place& next : successors(network, path)) {
            auto known = cost.find(next.path);
            if (known != cost.end() && known->second <= spent) continue;
            cost[next.path] = spent;
            cameFrom[next.path] = &path;
            entry[next.path] = next.point;
            open.push({spent, next.path});
        }
    };
    leave(*start.path, pathLength(*start.path, start.point));
    while (!open.empty()) {
        const auto [spent, path] = open.top();
        open.pop();
        if (path == goal) break;
        if (spent > cost[path]) continue;
        leave(*path, spent + pathLength(*path, entry[path]));
    }
    if (!cost.contains(goal)) return {};
    std::vector<Place> chain;
    for (const Waypoint* at = goal;; at = cameFrom[at]) {
        chain.insert(chain.begin(), Place{at, entry[at]});
        if (cameFrom[at] == start.path) break;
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
    const Place start = nearest(network, from, &heading);
    Place goal = nearest(network, to, nullptr);
    if (!start.path || !goal.path) return {};
    // The goal's point may lie just beyond `to`: then the route ends at the one before, so the car
    // does not turn back from there.
    const auto& points = goal.path->points;
    const auto at = static_cast<std::size_t>(goal.point);
    if (goal.point > 0 &&
        engine::dot(to - points[at].position, points[at + 1].position - points[at].position) < 0.0f)
        --goal.point;
    std::vector<RoutePoint> route;
    // Already on the goal's path and short of the goal: straight on.
    if (start.path == goal.path && start.point <= goal.point) {
        appendLane(network, *start.path, start.point + 1, goal.point, route);
    } else {
        const std::vector<Place> chain = shortestPaths(network, start, goal.path);
        if (chain.empty()) return {};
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

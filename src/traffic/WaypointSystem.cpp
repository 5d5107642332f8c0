/*
 * Turns a network text into a cleaned set of paths and answers the traffic's questions on it by
 * id, index, random draw or lane geometry. Loading drops broken paths first and only then builds
 * the crossings and start points, because start points hold pointers into the stored paths. Start
 * points are kept twice: one list shrinks with each draw, the other keeps the full set. Before a
 * load, lookups work on an empty network and find nothing.
 */
#include "traffic/WaypointSystem.hpp"

#include <algorithm>
#include <cmath>

#include "core/ContentReader.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Singleton.hpp"
#include "traffic/TrafficRandom.hpp"

namespace game {
namespace {

// atan2 takes x before z, so +z is 0 degrees and +x is 90. A step towards -x gives -90, which is
// returned as 270.
float heading(engine::Vec3 from, engine::Vec3 to) {
    const float degrees = std::atan2(to.x - from.x, to.z - from.z) * 57.29577951308232f;
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

// An empty path yields 0, which is still no valid index, so callers test for emptiness before they
// use it.
int clampedIndex(const Waypoint& waypoint, int index) {
    return std::clamp(index, 0, std::max(0, static_cast<int>(waypoint.points.size()) - 1));
}

bool fitsLane(WaypointDirection direction, int strip) {
    if (direction == WaypointDirection::Default) return true;
    if (strip == -1) return direction == WaypointDirection::Left;
    if (strip == 1) return direction == WaypointDirection::Right;
    return false;
}

}  // namespace

// When registration returns false nothing is loaded, and this component keeps an empty network.
void WaypointSystem::awake() {
    if (!engine::registerSingleton(instance, *this)) return;
    std::vector<std::string> errors;
    asset = content::loadText(kResource, errors);
    if (asset) loadNetwork(*asset, kResource);
}

void WaypointSystem::loadNetwork(std::string_view text, std::string_view source) {
    std::vector<std::string> errors;
    Waypoints network = readWaypoints(text, source, errors);
    // Has to come before anything points into the network: removing a path shifts the later ones
    // in their vector.
    dropBrokenPaths(network, source, errors);
    reportCoincidentPoints(network, source, errors);
    // Replaces any earlier network, so Waypoint pointers handed out before a second load no longer
    // hold. The start points are gathered below from the stored paths, since the local network has
    // been moved from.
    waypointMap.waypointList.assign(1, std::move(network));
    crossings.build(getWaypoints());
    startPoints.clear();
    for (const Waypoint& path : getWaypoints().waypoints)
        for (std::size_t i = 0; i < path.points.size(); ++i)
            if (path.points[i].startPoint) startPoints.push_back({&path, static_cast<int>(i)});
    // Copied before any draw, so getFreeStartPoint can still offer places that getRandomStartPoint
    // has used up.
    everyStartPoint_ = startPoints;
}

bool WaypointSystem::getRandomStartPoint(const Waypoint*& outWaypoint, int& outPoint) {
    if (startPoints.empty()) {
        engine::log::warning("WaypointSystem: no start point is left; the traffic car is left out");
        return false;
    }
    const auto taken = startPoints.begin() + randomBelow(startPoints.size());
    outWaypoint = taken->waypoint;
    outPoint = taken->point;
    // Both values are copied out first, because the erase invalidates the iterator.
    startPoints.erase(taken);
    return true;
}

bool WaypointSystem::getFreeStartPoint(const std::function<bool(const StartPoint&)>& free,
                                       StartPoint& out) const {
    // Bounds the work of one call. Draws can repeat, so false does not prove that every place is
    // taken: with one place in four free, 16 draws miss it about 1% of the time.
    constexpr int kDraws = 16;
    if (everyStartPoint_.empty()) return false;
    for (int draw = 0; draw < kDraws; ++draw) {
        const StartPoint& candidate =
            everyStartPoint_[static_cast<std::size_t>(randomBelow(everyStartPoint_.size()))];
        if (!free(candidate)) continue;
        out = candidate;
        return true;
    }
    return false;
}

const Waypoint* WaypointSystem::getRandomWaypoint() const {
    const Waypoints& network = getWaypoints();
    if (network.waypoints.empty()) return nullptr;
    return network.get(randomBelow(network.waypoints.size()));
}

const Waypoint* WaypointSystem::getWaypointWithId(int id) const {
    return getWaypoints().getWaypointWithID(id);
}

const Waypoint* WaypointSystem::getRandomWaypointWithStartID(int startId, int strip) const {
    std::vector<const Waypoint*> candidates;
    for (const Waypoint& path : getWaypoints().waypoints)
        if (path.startWaypointId == startId) candidates.push_back(&path);
    // A lone candidate is taken whatever its direction. With two or more, the filter can remove
    // them all: two Left paths and strip 1 give null.
    if (candidates.size() >= 2)
        std::erase_if(candidates,
                      [strip](const Waypoint* path) { return !fitsLane(path->direction, strip); });
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<std::size_t>(randomBelow(candidates.size()))];
}

const Waypoint* WaypointSystem::getIndex(int index) const {
    return getWaypoints().get(index);
}

const Waypoints& WaypointSystem::getWaypoints() const {
    static const Waypoints empty;
    return waypointMap.waypointList.empty() ? empty : waypointMap.waypointList.front();
}

engine::Vec3 WaypointSystem::getActivePosition(const Waypoint& waypoint, int activePoint,
                                               int activeStrip) const {
    if (waypoint.points.empty()) return {};
    const int count = static_cast<int>(waypoint.points.size());
    const int point = clampedIndex(waypoint, activePoint);
    // Of 5 points, indices 3 and 4 both give point 3. The point of a one-point path stands for
    // itself.
    const int base = point < count - 1 ? point : std::max(0, point - 1);
    const float h = eulerAnglesCalculator(waypoint, point);
    return waypoint.points[static_cast<std::size_t>(base)].position +
           engine::headingRight(h) * (stripWidth * 0.5f * static_cast<float>(activeStrip));
}

float WaypointSystem::eulerAnglesCalculator(const Waypoint& waypoint, int activePoint) const {
    const int count = static_cast<int>(waypoint.points.size());
    if (count == 0) return 0.0f;
    const int point = clampedIndex(waypoint, activePoint);
    // The last point has no segment after it and uses the one leading in: of 4 points, index 3
    // measures from 2 to 3. A one-point path gives -1 and goes to headingAround.
    const int from = point < count - 1 ? point : point - 1;
    if (from < 0) return headingAround(waypoint, 0);
    const engine::Vec3 a = waypoint.points[static_cast<std::size_t>(from)].position;
    const engine::Vec3 b = waypoint.points[static_cast<std::size_t>(from + 1)].position;
    if (sameSpot(a, b)) return headingAround(waypoint, point);
    return heading(a, b);
}

// Needs a valid index. Both searches measure in the direction of travel: for places A, B, B, index
// 2 finds nothing later and returns the heading from A to B.
float WaypointSystem::headingAround(const Waypoint& waypoint, int index) const {
    const auto& points = waypoint.points;
    const engine::Vec3 here = points[static_cast<std::size_t>(index)].position;
    for (std::size_t later = static_cast<std::size_t>(index) + 1; later < points.size(); ++later)
        if (!sameSpot(here, points[later].position)) return heading(here, points[later].position);
    for (int earlier = index - 1; earlier >= 0; --earlier) {
        const engine::Vec3 there = points[static_cast<std::size_t>(earlier)].position;
        if (!sameSpot(there, here)) return heading(there, here);
    }
    const Waypoint* end = getWaypointWithId(waypoint.endWaypointId);
    if (end && waypoint.endWaypointPointId >= 0 &&
        waypoint.endWaypointPointId < static_cast<int>(end->points.size())) {
        const engine::Vec3 next = end->points[static_cast<std::size_t>(waypoint.endWaypointPointId)].position;
        if (!sameSpot(here, next)) return heading(here, next);
    }
    return 0.0f;
}

// The distribution includes both ends, hence the minus 1. A count of 0 would make an invalid
// range, so callers check for an empty list first.
int WaypointSystem::randomBelow(std::size_t count) {
    return std::uniform_int_distribution<int>(0, static_cast<int>(count) - 1)(trafficRandom());
}

}  // namespace game

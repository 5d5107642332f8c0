/*
 * Groups the ways across into crossings once, in build, then keeps a queue of claims for each.
 * Build is a union-find over path indexes: ways are joined when they share a start or end id or
 * pass close together, and each group gets a number, a centre and a radius. That number is what
 * ahead returns and what the distance, claim and entry calls take as an index, so -1 must be
 * sorted out before them. A car claims, asks mayEnter until let in, then releases; until then it
 * holds up later claims from other streets.
 */
#include "traffic/Crossings.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace game {
namespace {

using engine::Vec3;

float flatDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

bool across(const Waypoint& path) {
    return path.startWaypointId >= 0;
}

// Ways closer than this, seen from above, cross or merge: cars on them would touch.
constexpr float kTouching = 4.0f;

float cross(float ax, float az, float bx, float bz) {
    return ax * bz - az * bx;
}

// Clamping keeps the nearest point between the ends. A segment of no length takes t = 0, which
// avoids dividing by zero and gives the distance to a.
float toSegment(Vec3 p, Vec3 a, Vec3 b) {
    const float abx = b.x - a.x, abz = b.z - a.z;
    const float length2 = abx * abx + abz * abz;
    const float t =
        length2 > 0.0f ? std::clamp(((p.x - a.x) * abx + (p.z - a.z) * abz) / length2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(p.x - a.x - abx * t, p.z - a.z - abz * t);
}

// Segments intersect when each has its ends on both sides of the other. For (0,0)-(10,0) and
// (5,-5)-(5,5), in x and z, d1 to d4 are -50, 50, 50, -50, so the result is 0. Otherwise the
// closest approach involves an end of one segment, and four end distances are enough.
float segmentsApart(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    const float d1 = cross(b.x - a.x, b.z - a.z, c.x - a.x, c.z - a.z);
    const float d2 = cross(b.x - a.x, b.z - a.z, d.x - a.x, d.z - a.z);
    const float d3 = cross(d.x - c.x, d.z - c.z, a.x - c.x, a.z - c.z);
    const float d4 = cross(d.x - c.x, d.z - c.z, b.x - c.x, b.z - c.z);
    if (((d1 > 0.0f) != (d2 > 0.0f)) && ((d3 > 0.0f) != (d4 > 0.0f))) return 0.0f;
    return std::min({toSegment(a, c, d), toSegment(b, c, d), toSegment(c, a, b), toSegment(d, a, b)});
}

struct Box {
    float minX, minZ, maxX, maxZ;
};

// Needs at least one point; build leaves out paths with none.
Box boxOf(const Waypoint& path) {
    Box box{path.points[0].position.x, path.points[0].position.z, path.points[0].position.x,
            path.points[0].position.z};
    for (const Points& point : path.points) {
        box.minX = std::min(box.minX, point.position.x);
        box.maxX = std::max(box.maxX, point.position.x);
        box.minZ = std::min(box.minZ, point.position.z);
        box.maxZ = std::max(box.maxZ, point.position.z);
    }
    return box;
}

bool touching(const Waypoint& a, const Box& boxA, const Waypoint& b, const Box& boxB) {
    // Boxes further apart than kTouching on either axis rule a pair out before the costlier
    // segment test.
    if (boxA.minX > boxB.maxX + kTouching || boxB.minX > boxA.maxX + kTouching ||
        boxA.minZ > boxB.maxZ + kTouching || boxB.minZ > boxA.maxZ + kTouching)
        return false;
    // A way of a single point has no segment, so it can be joined only through a shared street.
    for (std::size_t i = 0; i + 1 < a.points.size(); ++i)
        for (std::size_t j = 0; j + 1 < b.points.size(); ++j)
            if (segmentsApart(a.points[i].position, a.points[i + 1].position, b.points[j].position,
                              b.points[j + 1].position) < kTouching)
                return true;
    return false;
}

// Groups by the union of shared keys.
int root(std::vector<int>& parent, int i) {
    // Links are only made from root to root, so the walk cannot loop; joining a group to itself
    // rewrites the root with its own index.
    while (parent[static_cast<std::size_t>(i)] != i)
        i = parent[static_cast<std::size_t>(i)];
    return i;
}

}  // namespace

void Crossings::build(const Waypoints& network) {
    crossings_.clear();
    ahead_.clear();
    const std::vector<Waypoint>& paths = network.waypoints;
    std::vector<int> parent(paths.size());
    std::iota(parent.begin(), parent.end(), 0);
    // The first way seen from and to each path; later ways sharing one join its crossing.
    std::unordered_map<int, int> byFrom, byTo;
    const auto join = [&parent](std::unordered_map<int, int>& seen, int key, int way) {
        if (key < 0) return;
        const auto [first, added] = seen.try_emplace(key, way);
        if (!added) parent[static_cast<std::size_t>(root(parent, way))] = root(parent, first->second);
    };
    std::vector<std::size_t> ways;
    std::vector<Box> boxes;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!across(paths[i]) || paths[i].points.empty()) continue;
        join(byFrom, paths[i].startWaypointId, static_cast<int>(i));
        join(byTo, paths[i].endWaypointId, static_cast<int>(i));
        ways.push_back(i);
        boxes.push_back(boxOf(paths[i]));
    }
    // Ways that cross or merge though they share no street.
    for (std::size_t a = 0; a < ways.size(); ++a)
        for (std::size_t b = a + 1; b < ways.size(); ++b)
            if (touching(paths[ways[a]], boxes[a], paths[ways[b]], boxes[b]))
                parent[static_cast<std::size_t>(root(parent, static_cast<int>(ways[b])))] =
                    root(parent, static_cast<int>(ways[a]));
    std::unordered_map<int, int> crossingOfRoot;
    std::vector<int> crossingOfPath(paths.size(), -1);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!across(paths[i]) || paths[i].points.empty()) continue;
        // count() is still the size before the new crossing is added, so it is the index that
        // emplace_back then fills.
        const auto [entry, added] = crossingOfRoot.try_emplace(root(parent, static_cast<int>(i)), count());
        if (added) crossings_.emplace_back();
        crossingOfPath[i] = entry->second;
    }
    // Centre and reach of each crossing, from the points of its ways.
    std::vector<int> pointCount(crossings_.size(), 0);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (crossingOfPath[i] < 0) continue;
        Crossing& crossing = crossings_[static_cast<std::size_t>(crossingOfPath[i])];
        for (const Points& point : paths[i].points)
            crossing.centre = crossing.centre + point.position;
        pointCount[static_cast<std::size_t>(crossingOfPath[i])] += static_cast<int>(paths[i].points.size());
    }
    // Every crossing has a way with points, so no count is zero. The centres must be final before
    // the radii are measured, hence another pass.
    for (std::size_t c = 0; c < crossings_.size(); ++c)
        crossings_[c].centre = crossings_[c].centre * (1.0f / static_cast<float>(pointCount[c]));
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const int crossing = crossingOfPath[i];
        if (crossing < 0) continue;
        Crossing& c = crossings_[static_cast<std::size_t>(crossing)];
        for (const Points& point : paths[i].points)
            c.radius = std::max(c.radius, flatDistance(point.position, c.centre));
        // A way's own entry overwrites, while its start's entry is added only if absent, so a way
        // that is also another's start keeps its own crossing.
        ahead_[paths[i].id] = crossing;
        ahead_.try_emplace(paths[i].startWaypointId, crossing);
    }
}

int Crossings::ahead(const Waypoint& path) const {
    const auto found = ahead_.find(path.id);
    return found == ahead_.end() ? -1 : found->second;
}

int Crossings::cameFrom(const Waypoint& path) {
    return across(path) ? path.startWaypointId : path.id;
}

float Crossings::beyondEdge(int crossing, Vec3 at) const {
    const Crossing& c = crossings_[static_cast<std::size_t>(crossing)];
    return flatDistance(at, c.centre) - c.radius;
}

void Crossings::claim(int crossing, const void* car, int from) {
    // A repeated claim keeps its first place and street. The pointer is only compared, never
    // followed.
    std::vector<Claim>& claims = crossings_[static_cast<std::size_t>(crossing)].claims;
    if (std::none_of(claims.begin(), claims.end(), [car](const Claim& c) { return c.car == car; }))
        claims.push_back({car, from});
}

void Crossings::release(int crossing, const void* car) {
    std::erase_if(crossings_[static_cast<std::size_t>(crossing)].claims,
                  [car](const Claim& c) { return c.car == car; });
}

bool Crossings::mayEnter(int crossing, const void* car) const {
    const std::vector<Claim>& claims = crossings_[static_cast<std::size_t>(crossing)].claims;
    const auto mine =
        std::find_if(claims.begin(), claims.end(), [car](const Claim& c) { return c.car == car; });
    // A car without a claim is not held back, so it must claim before it asks.
    if (mine == claims.end()) return true;
    // With claims A from street 3, B from 3, C from 7 and D from 3, A and B may go, C waits for
    // both, and D waits for C.
    return std::all_of(claims.begin(), mine, [from = mine->from](const Claim& c) { return c.from == from; });
}

}  // namespace game

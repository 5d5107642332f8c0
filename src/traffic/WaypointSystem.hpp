#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.hpp"
#include "platform/scene/Component.hpp"
#include "traffic/Crossings.hpp"
#include "traffic/Waypoints.hpp"

namespace game {

// The driving scene's road network and the traffic's questions about it: where a car may start, which
// path follows the one it has finished, and where a lane's target point lies.
class WaypointSystem : public engine::Component {
  public:
    static inline engine::Ref<WaypointSystem> instance;
    static constexpr const char* kResource = "WaypointSystem/waypoints";

    // A place where a traffic car may still be put.
    struct StartPoint {
        const Waypoint* waypoint = nullptr;
        int point = 0;
    };

    WaypointSystem() = default;
    // Start points point into this system's own records, so a copy would point into another's.
    WaypointSystem(const WaypointSystem&) = delete;
    WaypointSystem& operator=(const WaypointSystem&) = delete;

    // The two lanes of every path: -1 left, +1 right of the centre line.
    std::vector<float> strips{-1.0f, 1.0f};
    float stripWidth = 3.1f;
    // The loaded resource; none when it is missing.
    std::optional<std::string> asset;
    WaypointMap waypointMap;
    std::vector<StartPoint> startPoints;
    // The crossings of the network and who holds them.
    Crossings crossings;

    // Loads the network resource (a missing or broken one leaves the network empty or shorter, with log
    // lines naming what was left out) and gathers the start points.
    void awake() override;
    // The same from a text, for a network that does not come from the resources.
    void loadNetwork(std::string_view text, std::string_view source);

    // A start point drawn at random and taken off the list, so no two cars start in one place. False,
    // with a log line, when none is left: the caller leaves its car out.
    bool getRandomStartPoint(const Waypoint*& outWaypoint, int& outPoint);
    // A start point of the network, taken or not, drawn at random among those `free` accepts (a few
    // draws, for a car put back on the road); false when none of the draws is free.
    bool getFreeStartPoint(const std::function<bool(const StartPoint&)>& free, StartPoint& out) const;
    const Waypoint* getRandomWaypoint() const;
    const Waypoint* getWaypointWithId(int id) const;
    // The next path for a car that has finished path startId in lane strip: one of the paths starting
    // there; with several, only those whose direction fits the lane (or is Default). None when no path
    // starts there.
    const Waypoint* getRandomWaypointWithStartID(int startId, int strip) const;
    const Waypoint* getIndex(int index) const;
    const Waypoints& getWaypoints() const;

    // Where a car in lane activeStrip aims while its target is point activePoint. A path's last point is
    // never a target itself: it stands for the point before it.
    engine::Vec3 getActivePosition(const Waypoint& waypoint, int activePoint, int activeStrip) const;
    // The path's heading at a point, degrees from 0 up to 360; height differences are ignored.
    float eulerAnglesCalculator(const Waypoint& waypoint, int activePoint) const;

  private:
    // Where two points coincide: the heading from the point towards the first later point elsewhere, or
    // from the last earlier one, or towards the end path's point; 0 when no other place is known.
    float headingAround(const Waypoint& waypoint, int index) const;
    static int randomBelow(std::size_t count);

    std::vector<StartPoint> everyStartPoint_;
};

}  // namespace game

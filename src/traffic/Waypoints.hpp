#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.hpp"

// The city's road network as traffic drives it: paths of points joined end to start. Filled from the
// network resource and never changed while a scene runs.
namespace game {

// Points closer than this, seen from above, count as one place: no heading runs between them.
inline constexpr float kSameSpot = 0.001f;
bool sameSpot(engine::Vec3 a, engine::Vec3 b);

// Which lane may take a branch when a path has several.
enum class WaypointDirection : std::int32_t { Default = 0, Left = 1, Right = 2 };

struct Points {
    engine::Vec3 position;
    float maxSpeed = 0.0f;  // km/h, aimed for from the moment a car targets this point
    bool startPoint = false;

    Points() = default;
    Points(engine::Vec3 position_, float maxSpeed_, bool startPoint_)
        : position(position_), maxSpeed(maxSpeed_), startPoint(startPoint_) {}
};

struct Waypoint {
    bool expanded = false;  // for authoring tools
    std::string name;
    std::int32_t id = 0;
    std::int32_t startWaypointId = -1;
    // Negative: the path branches into those naming it as their start.
    std::int32_t endWaypointId = -1;
    std::int32_t endWaypointPointId = 0;
    WaypointDirection direction = WaypointDirection::Default;
    std::vector<Points> points;

    Waypoint() = default;
    Waypoint(std::int32_t id_, std::int32_t startId, std::int32_t endId, std::string name_)
        : name(std::move(name_)), id(id_), startWaypointId(startId), endWaypointId(endId) {}

    // None when the path has no points.
    const Points* getFirstPoint() const { return points.empty() ? nullptr : &points.front(); }
    const Points* getLastPoint() const { return points.empty() ? nullptr : &points.back(); }
    // "'name' (id 3)": how log lines name a path.
    std::string label() const;
};

struct Waypoints {
    std::string name;
    std::int32_t lastId = 0;
    std::vector<Waypoint> waypoints;

    void addWaypoint(Waypoint waypoint);
    const Waypoint* getWaypointWithID(std::int32_t id) const;
    std::int32_t getLastID() const { return lastId; }
    int getCount() const { return static_cast<int>(waypoints.size()); }
    const Waypoint* get(int index) const;
    void removeIndex(int index);
    void removeItem(const Waypoint& waypoint);
};

// The content of the network resource; the game uses only the first network.
struct WaypointMap {
    std::vector<Waypoints> waypointList;
};

// Reads a network resource. A path with a bad field is left out and a document without a usable first
// network gives an empty one; each with a line naming `source`, the path and the field, logged and added
// to `errors`.
Waypoints readWaypoints(std::string_view text, std::string_view source, std::vector<std::string>& errors);

// Takes out every path that would leave a car without road: an id used twice, no points, an end path or
// end point that does not exist, or neither an end path nor a branch. Taking one out can strand another,
// so this runs until none is left. Each is reported like a bad field.
void dropBrokenPaths(Waypoints& network, std::string_view source, std::vector<std::string>& errors);

// Two consecutive points of a path at the same place (seen from above) leave the heading between them
// undefined; the system then takes it from the nearest distinct point. Each such pair is reported.
void reportCoincidentPoints(const Waypoints& network, std::string_view source,
                            std::vector<std::string>& errors);

// The resource form of a network, every key present, in field order; numbers to the millimetre.
nlohmann::ordered_json toJson(const WaypointMap& map);

}  // namespace game

/*
 * Reads network JSON into path records, removes paths that cannot be driven to an end, and writes
 * records back as JSON. Reading judges each path alone: a bad field costs that path, while an
 * error in the structure around the paths empties the network. Checks that need other paths come
 * afterwards in dropBrokenPaths. Problems pass through one reporter, so the log and the caller's
 * list get the same lines. Lookups return pointers into the path vector, which adding or removing
 * a path can invalidate.
 */
#include "traffic/Waypoints.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "core/ContentReader.hpp"
#include "platform/log/Log.hpp"

namespace game {
namespace {

using content::Object;
using content::Value;

// The full 32-bit range lets negative ids through, since a negative end id means that the path
// branches. It also lets a negative end point index through, which whyStranded catches for paths
// with an end path.
constexpr int kMinId = std::numeric_limits<std::int32_t>::min();
constexpr int kMaxId = std::numeric_limits<std::int32_t>::max();

// Writes one line about the network: logged and kept for the caller.
void report(std::vector<std::string>& errors, std::string_view source, const std::string& what) {
    errors.push_back(std::string(source) + ": " + what);
    engine::log::error(errors.back());
}

Points readPoint(const Object& point) {
    const Object position = point["position"].object();
    return {{position["x"].number(), position["y"].number(), position["z"].number()},
            point["maxSpeed"].positive(),
            point["startPoint"].flag()};
}

// Field errors are not caught here, so one unreadable point fails the whole path, and
// readWaypoints reports it and goes on with the next.
Waypoint readPath(const Object& path) {
    Waypoint waypoint(path["id"].whole(kMinId, kMaxId), path["startWaypointId"].whole(kMinId, kMaxId),
                      path["endWaypointId"].whole(kMinId, kMaxId), path["name"].text());
    waypoint.expanded = path["expanded"].flag();
    // Whether it names a point of the end path is checked against the whole network.
    waypoint.endWaypointPointId = path["endWaypointPointId"].whole(kMinId, kMaxId);
    // The bounds are the first and last enumerators. A new direction has to raise the upper one,
    // or its number falls outside the accepted range.
    waypoint.direction = static_cast<WaypointDirection>(path["direction"].whole(0, 2));
    const Value points = path["points"];
    const std::size_t count = points.list(0, "point");
    waypoint.points.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        waypoint.points.push_back(readPoint(points[i].object()));
    return waypoint;
}

// How a line names a path entry that could not be read: its name and id where they are readable.
std::string entryLabel(const content::Json& entry, std::size_t index) {
    // Counts from 1: entry 0 with name Main and id 7 reads "#1 'Main' (id 7)". It works on the raw
    // JSON because a failed read leaves no Waypoint to ask.
    std::string label = "#" + std::to_string(index + 1);
    if (!entry.is_object()) return label;
    const auto name = entry.find("name");
    if (name != entry.end() && name->is_string())
        label += " '" + engine::log::printable(name->get<std::string>()) + "'";
    const auto id = entry.find("id");
    if (id != entry.end() && id->is_number_integer()) label += " (id " + id->dump() + ")";
    return label;
}

// To the millimetre, as a double, so the file reads 12.35 and not 12.350000381469727.
double written(float value) {
    // Widening comes first, so the division happens in double: 12.350000381 becomes 12350.000381,
    // rounds to 12350 and ends as 12.35.
    return std::round(static_cast<double>(value) * 1000.0) / 1000.0;
}

// The path itself is among those searched, so one that names itself as its start counts as its own
// branch.
bool hasBranch(const Waypoints& network, const Waypoint& path) {
    return std::any_of(network.waypoints.begin(), network.waypoints.end(),
                       [&](const Waypoint& other) { return other.startWaypointId == path.id; });
}

// Why a car on this path would run out of road; empty when it would not.
std::string whyStranded(const Waypoints& network, const Waypoint& path) {
    if (path.points.empty()) return "has no points";
    if (path.endWaypointId < 0) {
        // With a single point and no end path, headingAround would have no second place to measure
        // to.
        if (path.points.size() == 1) return "has one point and no end path to take its heading from";
        if (!hasBranch(network, path)) return "has no end path and no path branches from it";
        return {};
    }
    const Waypoint* end = network.getWaypointWithID(path.endWaypointId);
    if (!end)
        return "ends in path id " + std::to_string(path.endWaypointId) + ", which the network does not have";
    // Valid indices end one below the size: index 4 on an end path of 4 points is rejected. An end
    // path without points fails for every index.
    if (path.endWaypointPointId < 0 || path.endWaypointPointId >= static_cast<int>(end->points.size()))
        return "ends at point " + std::to_string(path.endWaypointPointId) + " of path " + end->label() +
               ", which has " + std::to_string(end->points.size()) + " points";
    return {};
}

}  // namespace

// Height is left out, so a point straight above another is the same spot. Squares are compared to
// spare the root: 0.0005 apart matches, 0.002 apart does not.
bool sameSpot(engine::Vec3 a, engine::Vec3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz < kSameSpot * kSameSpot;
}

std::string Waypoint::label() const {
    return "'" + engine::log::printable(name) + "' (id " + std::to_string(id) + ")";
}

// lastId rises by one whatever id the added path carries, and removing a path does not lower it.
void Waypoints::addWaypoint(Waypoint waypoint) {
    waypoints.push_back(std::move(waypoint));
    ++lastId;
}

// The first match wins, which matters only while duplicate ids are present, before dropBrokenPaths
// has run.
const Waypoint* Waypoints::getWaypointWithID(std::int32_t id) const {
    const auto found = std::find_if(waypoints.begin(), waypoints.end(),
                                    [id](const Waypoint& path) { return path.id == id; });
    return found == waypoints.end() ? nullptr : &*found;
}

const Waypoint* Waypoints::get(int index) const {
    if (index < 0 || index >= getCount()) return nullptr;
    return &waypoints[static_cast<std::size_t>(index)];
}

void Waypoints::removeIndex(int index) {
    if (index < 0 || index >= getCount()) return;
    waypoints.erase(waypoints.begin() + index);
}

// Compares addresses, not ids or contents: the argument has to be an element of this network, and
// a copy removes nothing. After the removal the caller's reference no longer denotes that path.
void Waypoints::removeItem(const Waypoint& waypoint) {
    const auto found = std::find_if(waypoints.begin(), waypoints.end(),
                                    [&](const Waypoint& path) { return &path == &waypoint; });
    if (found != waypoints.end()) waypoints.erase(found);
}

Waypoints readWaypoints(std::string_view text, std::string_view source, std::vector<std::string>& errors) {
    const content::Document document = content::parse(text);
    if (!document) {
        report(errors, source, document.problem);
        return {};
    }
    Waypoints network;
    try {
        const Value list = Object(document.json, "")["waypointList"];
        list.list(1, "network");
        const Object first = list[0].object();
        network.name = first["name"].text();
        network.lastId = first["lastId"].whole(kMinId, kMaxId);
        const Value paths = first["waypoints"];
        const std::size_t count = paths.list(0, "path");
        for (std::size_t i = 0; i < count; ++i) {
            // Kept outside the inner try so that the catch can still label the entry.
            const content::Json& entry = paths.json()[i];
            try {
                network.waypoints.push_back(readPath(Object(entry, "")));
            } catch (const content::FieldError& error) {
                report(errors, source, "path " + entryLabel(entry, i) + " left out: " + error.what());
            }
        }
    } catch (const content::FieldError& error) {
        report(errors, source, std::string(error.what()) + "; the network stays empty");
        return {};
    }
    return network;
}

void dropBrokenPaths(Waypoints& network, std::string_view source, std::vector<std::string>& errors) {
    // Duplicates go first, keeping the earliest, so that the id lookups in the second stage have
    // one answer. Later removals cannot create a duplicate, so one pass is enough.
    std::set<std::int32_t> ids;
    for (int i = 0; i < network.getCount(); ++i) {
        const Waypoint& path = *network.get(i);
        if (ids.insert(path.id).second) continue;
        report(errors, source, "path " + path.label() + " left out: an earlier path has its id");
        // The next path slides into this slot, so the index steps back to visit it.
        network.removeIndex(i--);
    }
    // Repeats until a whole pass drops nothing. If A ends in B and B in an absent path, the first
    // pass keeps A and drops B, the second drops A, and the third finds nothing more.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (int i = 0; i < network.getCount(); ++i) {
            const Waypoint& path = *network.get(i);
            const std::string why = whyStranded(network, path);
            if (why.empty()) continue;
            // The line is built before the removal, because path refers to the element about to
            // go.
            report(errors, source, "path " + path.label() + " left out: it " + why);
            network.removeIndex(i--);
            dropped = true;
        }
    }
}

// Only neighbours are compared, so a path that later returns to an earlier place gives no line.
// Points count from 0: the first pair reads "point 1 lies on point 0".
void reportCoincidentPoints(const Waypoints& network, std::string_view source,
                            std::vector<std::string>& errors) {
    for (const Waypoint& path : network.waypoints)
        for (std::size_t i = 1; i < path.points.size(); ++i)
            if (sameSpot(path.points[i - 1].position, path.points[i].position))
                report(errors, source,
                       "path " + path.label() + ": point " + std::to_string(i) + " lies on point " +
                           std::to_string(i - 1) + "; the heading there comes from the nearest other point");
}

nlohmann::ordered_json toJson(const WaypointMap& map) {
    // The ordered type keeps keys as inserted, where the plain json type would sort them by name.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Waypoints& network : map.waypointList) {
        nlohmann::ordered_json paths = nlohmann::ordered_json::array();
        for (const Waypoint& path : network.waypoints) {
            nlohmann::ordered_json points = nlohmann::ordered_json::array();
            for (const Points& point : path.points)
                points.push_back({{"position",
                                   {{"x", written(point.position.x)},
                                    {"y", written(point.position.y)},
                                    {"z", written(point.position.z)}}},
                                  {"maxSpeed", written(point.maxSpeed)},
                                  {"startPoint", point.startPoint}});
            // The keys are the ones readPath asks for, so a new field has to be added in both
            // places. The direction is written as its number, the form the reader casts back.
            paths.push_back({{"expanded", path.expanded},
                             {"name", path.name},
                             {"id", path.id},
                             {"startWaypointId", path.startWaypointId},
                             {"endWaypointId", path.endWaypointId},
                             {"endWaypointPointId", path.endWaypointPointId},
                             {"direction", static_cast<int>(path.direction)},
                             {"points", std::move(points)}});
        }
        list.push_back({{"name", network.name}, {"lastId", network.lastId}, {"waypoints", std::move(paths)}});
    }
    return {{"waypointList", std::move(list)}};
}

}  // namespace game

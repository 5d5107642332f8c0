/*
 * Turns the laid-out city into the network that traffic follows: one path for each street, then
 * one for each way through a crossing. Streets go in first, so a street's index serves as its path
 * id, and crossing paths name the two streets they link by those ids. Street and crossing paths
 * take their ends from the same turn radius in the layout, so they meet without a gap.
 */
#include "traffic/CityNetwork.hpp"

#include <cmath>
#include <utility>
#include <vector>

namespace game {
namespace {

using engine::Vec2;
using Street = CityLayout::Street;

constexpr float kPi = 3.14159265358979f;
constexpr int kTurnSteps = 4;
constexpr int kBendSteps = 8;

engine::Vec3 ground(Vec2 point) {
    return {point.x, 0.0f, point.y};
}

std::string nodeName(int i, int j) {
    return "x" + std::to_string(i) + "z" + std::to_string(j);
}

std::string streetName(const Street& street) {
    const std::string line =
        street.fromI == street.toI ? "x" + std::to_string(street.fromI) : "z" + std::to_string(street.fromJ);
    return line + ": " + nodeName(street.fromI, street.fromJ) + " to " + nodeName(street.toI, street.toJ);
}

class NetworkBuilder {
  public:
    // Keeps a reference, so the layout must outlive the builder. build moves the network out, so a
    // builder serves for one call.
    explicit NetworkBuilder(const CityLayout& layout) : layout_(layout), streets_(layout.streets()) {}

    Waypoints build() {
        for (std::size_t id = 0; id < streets_.size(); ++id)
            network_.addWaypoint(streetPath(streets_[id], static_cast<int>(id)));
        for (int i = 0; i < layout_.grid().linesX; ++i)
            for (int j = 0; j < layout_.grid().linesZ; ++j)
                addCrossing(i, j);
        network_.name = "City";
        return std::move(network_);
    }

  private:
    Waypoint streetPath(const Street& street, int id) const {
        const CityLayout::Speeds& speeds = layout_.speeds();
        Waypoint path(id, -1, -1, streetName(street));
        const float length = (street.last - street.first).magnitude();
        // A street of 47 m at a spacing of 10 gets 5 steps of 9.4 m. The layout keeps streets
        // longer than one point spacing, so steps is at least 2 and t never divides by zero.
        const int steps = static_cast<int>(std::ceil(length / layout_.road().pointSpacing));
        for (int k = 0; k <= steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            // The last target before the crossing slows the car for it.
            const float speed = k >= steps - 1 ? speeds.approach : street.ring ? speeds.ring : speeds.street;
            // Leaves out the first point and the two at approach speed: with 5 steps, points 1 to
            // 3 are marked.
            const bool start = k >= 1 && k <= steps - 2;
            path.points.emplace_back(ground(street.first + (street.last - street.first) * t), speed, start);
        }
        return path;
    }

    // An inner crossing has two streets in and two out, which gives 4 paths; a ring corner has
    // just one.
    void addCrossing(int i, int j) {
        for (std::size_t in = 0; in < streets_.size(); ++in) {
            if (streets_[in].toI != i || streets_[in].toJ != j) continue;
            std::vector<std::size_t> ways;
            for (std::size_t out = 0; out < streets_.size(); ++out)
                if (streets_[out].fromI == i && streets_[out].fromJ == j &&
                    !(streets_[out].direction == -streets_[in].direction))
                    ways.push_back(out);
            for (std::size_t out : ways)
                network_.addWaypoint(crossingPath(in, out, i, j, ways.size() > 1));
        }
    }

    Waypoint crossingPath(std::size_t inId, std::size_t outId, int i, int j, bool choice) const {
        const Street& in = streets_[inId];
        const Street& out = streets_[outId];
        Waypoint path(network_.getCount(), static_cast<int>(inId), static_cast<int>(outId),
                      streetName(in) + " > " + streetName(out));
        path.endWaypointPointId = 0;
        const CityLayout::Speeds& speeds = layout_.speeds();
        if (in.direction == out.direction) {
            path.points.emplace_back(ground(in.last), speeds.straight, false);
            path.points.emplace_back(ground(out.first), speeds.straight, false);
            return path;
        }
        // For a street heading (0, 1) the right is (1, 0), so the dot product below is positive
        // for a right turn.
        const Vec2 right{in.direction.y, -in.direction.x};
        const bool turnsRight = out.direction.x * right.x + out.direction.y * right.y > 0.0f;
        // Set only where another way leads on from the same street, so bends and streets ending at
        // the ring keep the default.
        if (choice) path.direction = turnsRight ? WaypointDirection::Right : WaypointDirection::Left;
        const bool bend = layout_.isRingCorner(i, j);
        const int steps = bend ? kBendSteps : kTurnSteps;
        const float r = layout_.turnRadius(i, j);
        // At t = 0 the arc is at node - in * r, the incoming street's last point; a quarter turn
        // later it is at node + out * r, the outgoing street's first.
        const Vec2 centre = layout_.node(i, j) - in.direction * r + out.direction * r;
        for (int k = 0; k <= steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps) * kPi * 0.5f;
            const Vec2 point = centre - out.direction * (r * std::cos(t)) + in.direction * (r * std::sin(t));
            path.points.emplace_back(ground(point), bend ? speeds.bend : speeds.turn, false);
        }
        return path;
    }

    const CityLayout& layout_;
    std::vector<Street> streets_;
    Waypoints network_;
};

}  // namespace

WaypointMap makeCityNetwork(const CityLayout& layout) {
    WaypointMap map;
    map.waypointList.push_back(NetworkBuilder(layout).build());
    return map;
}

std::string cityNetworkText(const CityLayout& layout) {
    return toJson(makeCityNetwork(layout)).dump(1) + "\n";
}

}  // namespace game

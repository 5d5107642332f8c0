#include "traffic/CityNetwork.hpp"

#include <cmath>
#include <utility>
#include <vector>

namespace game {
namespace {

using engine::Vec2;

constexpr float kPi = 3.14159265358979f;
constexpr int kTurnSteps = 4;
constexpr int kBendSteps = 8;

// One street between two crossings, in the way it runs.
struct Street {
    int id = 0;
    std::string name;
    int fromI = 0, fromJ = 0, toI = 0, toJ = 0;
    Vec2 direction;
    Vec2 first;  // where its path starts and ends, clear of the crossings
    Vec2 last;
};

class NetworkBuilder {
  public:
    explicit NetworkBuilder(const CityLayout& layout) : layout_(layout) {}

    Waypoints build() {
        const CityLayout::Grid& grid = layout_.grid();
        for (int i = 0; i < grid.linesX; ++i)
            for (int j = 0; j + 1 < grid.linesZ; ++j)
                addStreet(i, j, i, j + 1, layout_.directionOfLineX(i), "x" + std::to_string(i));
        for (int j = 0; j < grid.linesZ; ++j)
            for (int i = 0; i + 1 < grid.linesX; ++i)
                addStreet(i, j, i + 1, j, layout_.directionOfLineZ(j), "z" + std::to_string(j));
        for (const Street& street : streets_)
            network_.addWaypoint(streetPath(street));
        for (int i = 0; i < grid.linesX; ++i)
            for (int j = 0; j < grid.linesZ; ++j)
                addCrossing(i, j);
        network_.name = "City";
        return std::move(network_);
    }

  private:
    Vec2 node(int i, int j) const { return {layout_.lineX(i), layout_.lineZ(j)}; }
    float radius(int i, int j) const {
        return layout_.isRingCorner(i, j) ? layout_.road().bendRadius : layout_.road().crossingRadius;
    }
    static engine::Vec3 ground(Vec2 point) { return {point.x, 0.0f, point.y}; }
    static std::string nodeName(int i, int j) { return "x" + std::to_string(i) + "z" + std::to_string(j); }

    void addStreet(int ai, int aj, int bi, int bj, int way, const std::string& line) {
        Street street;
        street.id = static_cast<int>(streets_.size());
        if (way < 0) {
            std::swap(ai, bi);
            std::swap(aj, bj);
        }
        street.fromI = ai, street.fromJ = aj, street.toI = bi, street.toJ = bj;
        street.name = line + ": " + nodeName(ai, aj) + " to " + nodeName(bi, bj);
        const Vec2 from = node(ai, aj);
        const Vec2 to = node(bi, bj);
        street.direction = (to - from) / (to - from).magnitude();
        street.first = from + street.direction * radius(ai, aj);
        street.last = to - street.direction * radius(bi, bj);
        streets_.push_back(street);
    }

    Waypoint streetPath(const Street& street) const {
        const CityLayout::Speeds& speeds = layout_.speeds();
        const bool ring = isRingStreet(street);
        Waypoint path(street.id, -1, -1, street.name);
        const float length = (street.last - street.first).magnitude();
        const int steps = static_cast<int>(std::ceil(length / layout_.road().pointSpacing));
        for (int k = 0; k <= steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            // The last target before the crossing slows the car for it.
            const float speed = k >= steps - 1 ? speeds.approach : ring ? speeds.ring : speeds.street;
            const bool start = k >= 1 && k <= steps - 2;
            path.points.emplace_back(ground(street.first + (street.last - street.first) * t), speed, start);
        }
        return path;
    }

    // Both ends on the same outermost line.
    bool isRingStreet(const Street& street) const {
        const CityLayout::Grid& grid = layout_.grid();
        const auto outer = [](int index, int count) { return index == 0 || index == count - 1; };
        return (street.fromI == street.toI && outer(street.fromI, grid.linesX)) ||
               (street.fromJ == street.toJ && outer(street.fromJ, grid.linesZ));
    }

    void addCrossing(int i, int j) {
        for (const Street& in : streets_) {
            if (in.toI != i || in.toJ != j) continue;
            std::vector<const Street*> ways;
            for (const Street& out : streets_)
                if (out.fromI == i && out.fromJ == j && !(out.direction == -in.direction))
                    ways.push_back(&out);
            for (const Street* out : ways)
                network_.addWaypoint(crossingPath(in, *out, i, j, ways.size() > 1));
        }
    }

    Waypoint crossingPath(const Street& in, const Street& out, int i, int j, bool choice) const {
        Waypoint path(network_.getCount(), in.id, out.id, in.name + " > " + out.name);
        path.endWaypointPointId = 0;
        const CityLayout::Speeds& speeds = layout_.speeds();
        if (in.direction == out.direction) {
            path.points.emplace_back(ground(in.last), speeds.straight, false);
            path.points.emplace_back(ground(out.first), speeds.straight, false);
            return path;
        }
        const Vec2 right{in.direction.y, -in.direction.x};
        const bool turnsRight = out.direction.x * right.x + out.direction.y * right.y > 0.0f;
        if (choice) path.direction = turnsRight ? WaypointDirection::Right : WaypointDirection::Left;
        const bool bend = layout_.isRingCorner(i, j);
        const int steps = bend ? kBendSteps : kTurnSteps;
        const float r = radius(i, j);
        const Vec2 centre = node(i, j) - in.direction * r + out.direction * r;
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

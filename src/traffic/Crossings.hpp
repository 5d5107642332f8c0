#pragma once

#include <unordered_map>
#include <vector>

#include "platform/math/Vector.hpp"
#include "traffic/Waypoints.hpp"

namespace game {

// The network's crossings and the right of way across them. A path that begins at the end of another
// is a way across a crossing; ways that share the path they come from or the one they go to, or that
// cross or run into each other, are one crossing. A car claims the crossing ahead as it comes near and frees
// it once clear of it; it may go in when every car that claimed before it comes from the same street (those
// ahead in its own street, whom its ray follows). First come, first served: the earliest claim is never held
// up by the rule, so the cars cannot wait for each other in a circle.
class Crossings {
  public:
    // Metres beyond a crossing's edge within which a car coming to it claims it.
    static constexpr float kClaimReach = 30.0f;
    // A car whose middle is this near the edge has its nose in the crossing: it goes on.
    static constexpr float kInside = 3.0f;
    // A car that has come out frees the crossing this far beyond the edge, with its tail clear.
    static constexpr float kClear = 4.0f;

    // Finds the crossings of a network; paths keep their place, so the records must outlive this.
    void build(const Waypoints& network);

    // The crossing that a car on `path` drives into next (the path across it, or the one that leads
    // into it); -1 when none.
    int ahead(const Waypoint& path) const;
    // The id of the street a car on `path` comes into that crossing from.
    static int cameFrom(const Waypoint& path);
    // Horizontal distance from `at` to the crossing's edge; negative inside.
    float beyondEdge(int crossing, engine::Vec3 at) const;

    void claim(int crossing, const void* car, int from);
    void release(int crossing, const void* car);
    // True when no car that claimed the crossing before `car` comes from another street.
    bool mayEnter(int crossing, const void* car) const;
    int count() const { return static_cast<int>(crossings_.size()); }

  private:
    struct Claim {
        const void* car = nullptr;
        int from = -1;
    };
    struct Crossing {
        engine::Vec3 centre;
        float radius = 0.0f;
        std::vector<Claim> claims;  // in the order they came
    };

    std::vector<Crossing> crossings_;
    // Path id to the crossing a car on it drives into.
    std::unordered_map<int, int> ahead_;
};

}  // namespace game

#pragma once

#include <span>

#include "platform/math/Vector.hpp"
#include "platform/render/Mat4.hpp"

namespace engine {

// An axis-aligned box.
struct Bounds {
    Vec3 min;
    Vec3 max;

    static Bounds of(std::span<const Vec3> points);
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    // The box around this one after a transform (larger than the tight fit when rotated).
    Bounds transformed(const Mat4& matrix) const;
    // The box around every place this one passes on its way by `offset`.
    Bounds swept(Vec3 offset) const;
    // Sharing at least a point (touching counts).
    bool overlaps(const Bounds& other) const;
};

// The six planes of a camera's view volume, taken from its view-projection matrix; each plane's normal
// points inwards.
class Frustum {
  public:
    explicit Frustum(const Mat4& viewProjection);
    bool intersects(const Bounds& box) const;

  private:
    struct Plane {
        Vec3 normal;
        float offset;
    };
    Plane planes_[6];
};

}  // namespace engine

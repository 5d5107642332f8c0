/*
 * Builds axis-aligned boxes and tests them against each other and against the six planes of a view
 * volume. Boxes are kept as min and max corners; the transform and the plane test work from centre
 * and half-size instead. A Frustum derives its planes once from the matrix, and intersects only
 * reads them.
 */
#include "platform/render/Bounds.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Vec3 componentMin(Vec3 a, Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vec3 componentMax(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

}  // namespace

Bounds Bounds::of(std::span<const Vec3> points) {
    // The seed below reads points[0], so an empty span has to leave here.
    if (points.empty()) return {};
    Bounds box{points[0], points[0]};
    for (Vec3 p : points) {
        box.min = componentMin(box.min, p);
        box.max = componentMax(box.max, p);
    }
    return box;
}

Bounds Bounds::swept(Vec3 offset) const {
    return {componentMin(min, min + offset), componentMax(max, max + offset)};
}

bool Bounds::overlaps(const Bounds& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
}

Bounds Bounds::transformed(const Mat4& matrix) const {
    Vec3 c = matrix.transformPoint(center());
    Vec3 e = extents();
    // Absolute values give the furthest reach of any corner along each axis: half-sizes of 1
    // turned 45 degrees about z reach 0.71 + 0.71 = 1.41 in x.
    Vec3 r{
        std::abs(matrix.at(0, 0)) * e.x + std::abs(matrix.at(0, 1)) * e.y + std::abs(matrix.at(0, 2)) * e.z,
        std::abs(matrix.at(1, 0)) * e.x + std::abs(matrix.at(1, 1)) * e.y + std::abs(matrix.at(1, 2)) * e.z,
        std::abs(matrix.at(2, 0)) * e.x + std::abs(matrix.at(2, 1)) * e.y + std::abs(matrix.at(2, 2)) * e.z};
    return {c - r, c + r};
}

Frustum::Frustum(const Mat4& vp) {
    // Gribb and Hartmann: each plane is the last row plus or minus one of the others.
    for (int i = 0; i < 6; ++i) {
        int row = i / 2;
        float sign = i % 2 == 0 ? 1.0f : -1.0f;
        Vec3 n{vp.at(3, 0) + sign * vp.at(row, 0), vp.at(3, 1) + sign * vp.at(row, 1),
               vp.at(3, 2) + sign * vp.at(row, 2)};
        float d = vp.at(3, 3) + sign * vp.at(row, 3);
        float length = n.magnitude();
        planes_[i] = {n / length, d / length};
    }
}

bool Frustum::intersects(const Bounds& box) const {
    Vec3 c = box.center();
    Vec3 e = box.extents();
    for (const Plane& p : planes_) {
        float reach = std::abs(p.normal.x) * e.x + std::abs(p.normal.y) * e.y + std::abs(p.normal.z) * e.z;
        // Rejects only a box wholly behind one plane, so one outside near a frustum corner can
        // still pass.
        if (dot(p.normal, c) + p.offset < -reach) return false;
    }
    return true;
}

}  // namespace engine

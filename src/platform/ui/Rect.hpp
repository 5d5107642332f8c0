#pragma once

#include <algorithm>
#include <array>
#include <optional>

#include "platform/math/Vector.hpp"

namespace engine {

// An axis-aligned rectangle: its lower-left corner and its size. Points on the lower and left edges are
// inside, points on the upper and right edges are not, so rectangles that share an edge never both hold
// a point.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static constexpr Rect fromMinMax(Vec2 min, Vec2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

// One axis of a vector (0: x, 1: y), for code that works the same along either axis.
inline float& axisOf(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
constexpr float valueOn(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Smallest rectangle holding the points. Inline: layouts run it for every graphic, and a call returns
// the rectangle through memory.
inline Rect boundsOf(const std::array<Vec2, 4>& points) {
    Vec2 lo = points[0];
    Vec2 hi = points[0];
    for (Vec2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::fromMinMax(lo, hi);
}
// The overlap of two rectangles; an empty one (zero size, holding no point) where they do not meet.
Rect intersectionOf(const Rect& a, const Rect& b);

// A 2D affine map: p -> (a x + c y + tx, b x + d y + ty). Products read right to left: (A * B)(p) = A(B(p)).
struct Affine2 {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    static constexpr Affine2 translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2 scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Counter-clockwise on screen for positive degrees (y up).
    static Affine2 rotation(float degrees) { return degrees == 0.0f ? Affine2{} : turning(degrees); }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Directions and offsets: no translation.
    constexpr Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr float determinant() const { return a * d - b * c; }
    constexpr bool axisAligned() const { return b == 0.0f && c == 0.0f; }
    // None when the map squashes the plane to a line or a point (a zero scale).
    std::optional<Affine2> inverse() const;

  private:
    static Affine2 turning(float degrees);
};

}  // namespace engine

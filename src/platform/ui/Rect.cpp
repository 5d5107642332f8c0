/*
 * Computes the overlap of rectangles, and the rotation and inverse of affine maps.
 */
#include "platform/ui/Rect.hpp"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.hpp"

namespace engine {

Rect intersectionOf(const Rect& a, const Rect& b) {
    const Vec2 lo{std::max(a.x, b.x), std::max(a.y, b.y)};
    const Vec2 hi{std::min(a.x + a.width, b.x + b.width), std::min(a.y + a.height, b.y + b.height)};
    // Raising hi to lo keeps sizes from going negative: spans 0..2 and 5..6 give width 0 at 5.
    return Rect::fromMinMax(lo, {std::max(hi.x, lo.x), std::max(hi.y, lo.y)});
}

Affine2 Affine2::turning(float degrees) {
    const float radians = degrees * kDeg2Rad;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0, 0};
}

std::optional<Affine2> Affine2::inverse() const {
    const float det = determinant();
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    const float ia = d / det;
    const float ib = -b / det;
    const float ic = -c / det;
    const float id = a / det;
    // The new translation undoes the old one after the inverse scaling: x -> 2x + 10 becomes x ->
    // 0.5x - 5.
    return Affine2{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace engine

/*
 * Holds the fill settings of an image and decides which points of its rectangle they show. The
 * setters keep the amount within 0..1 and the origin valid for a horizontal fill, and fillCovers
 * relies on both.
 */
#include "platform/ui/Image.hpp"

#include <cmath>

#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"

namespace engine {
namespace {

Vec2 directionOf(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Left:
            return {-1, 0};
        case FillOrigin::Right:
            return {1, 0};
        case FillOrigin::Bottom:
            return {0, -1};
        case FillOrigin::Top:
            return {0, 1};
    }
    return {0, -1};
}

}  // namespace

void Image::setFillMethod(FillMethod method) {
    fillMethod_ = method;
    // Overwrites an origin set earlier, so set the method first.
    fillOrigin_ = method == FillMethod::Radial360 ? FillOrigin::Bottom : FillOrigin::Left;
}

void Image::setFillOrigin(FillOrigin origin) {
    if (fillMethod_ == FillMethod::Horizontal && origin != FillOrigin::Left && origin != FillOrigin::Right) {
        log::warning("image '" + name() + "': a horizontal fill starts at the left or right; using the left");
        origin = FillOrigin::Left;
    }
    fillOrigin_ = origin;
}

void Image::setFillAmount(float amount) {
    // NaN counts as empty; stored as it is, it would slip past both early tests in fillCovers.
    fillAmount_ = std::isnan(amount) ? 0.0f : clamp01(amount);
}

bool Image::fillCovers(Vec2 p) const {
    // Full is settled here because the strict comparisons below would leave out an edge, such as x
    // = 1 for a left fill.
    if (fillMethod_ == FillMethod::None || fillAmount_ >= 1.0f) return true;
    if (fillAmount_ <= 0.0f) return false;
    switch (fillMethod_) {
        case FillMethod::None:
            return true;
        case FillMethod::Horizontal:
            return fillOrigin_ == FillOrigin::Right ? p.x > 1.0f - fillAmount_ : p.x < fillAmount_;
        case FillMethod::Radial360: {
            const Vec2 from = directionOf(fillOrigin_);
            const Vec2 v = p - Vec2{0.5f, 0.5f};
            // Counter-clockwise angle from the origin's direction to the point.
            const float ccw = std::atan2(from.x * v.y - from.y * v.x, from.x * v.x + from.y * v.y) * kRad2Deg;
            // From the bottom, clockwise, amount 0.5 (limit 180): the left edge's middle has ccw
            // -90, sweeps 90 and shows; the right one sweeps 270 and does not.
            const float swept = wrapAngle360(fillClockwise_ ? -ccw : ccw);
            return swept < fillAmount_ * 360.0f;
        }
    }
    return true;
}

}  // namespace engine

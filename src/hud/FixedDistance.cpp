/*
 * Puts the marker on its object each frame, then pulls it back towards the centre if the
 * horizontal distance is too great.
 */
#include "hud/FixedDistance.hpp"

#include <cmath>

#include "platform/math/Mathf.hpp"

namespace game {

void FixedDistance::update() {
    engine::Transform* marker = _this.get();
    engine::Transform* pivot = center.get();
    if (!marker || !pivot) return;
    marker->setPosition(transform().position());
    engine::Vec3 offset = marker->position() - pivot->position();
    // Height is left out, and rounding comes before the comparison: with maxDistance 50, a
    // distance of 50.5 rounds to 50 and stays.
    double horizontal = engine::roundHalfEven(std::sqrt(offset.x * offset.x + offset.z * offset.z));
    if (horizontal <= maxDistance) return;
    engine::Vec3 markerPosition = marker->position();
    pivot->lookAt({markerPosition.x, pivot->position().y, markerPosition.z});
    marker->setPosition(pivot->transformPoint({0.0f, 0.0f, maxDistance * 0.1f}));
}

}  // namespace game

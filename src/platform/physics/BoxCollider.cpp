/*
 * Holds a box's size and centre, reports each change through shapeChanged, and builds the matching
 * Bullet shape on request.
 */
#include "platform/physics/BoxCollider.hpp"

#include <cmath>

#include "platform/physics/PhysicsInternals.hpp"

namespace engine {

void BoxCollider::setSize(Vec3 size) {
    size_ = size;
    shapeChanged();
}

void BoxCollider::setCenter(Vec3 center) {
    center_ = center;
    shapeChanged();
}

namespace detail {

// Bullet boxes need some thickness; a flat box still blocks what lands on it.
constexpr float kThinnestBox = 0.01f;

void addBox(ColliderState& state, Vec3 center, Vec3 size, Quat rotation, Vec3 scale) {
    // Bullet takes half extents. fabs handles mirrored scales, and a size of 0 becomes 0.01 thick,
    // so 0.005 here.
    auto half = [](float extent, float s) { return std::max(std::fabs(extent * s), kThinnestBox) * 0.5f; };
    auto box = std::make_unique<btBoxShape>(
        btVector3(half(size.x, scale.x), half(size.y, scale.y), half(size.z, scale.z)));
    // The part keeps a plain pointer while state.shapes owns the box; moving the unique_ptr
    // afterwards leaves that address valid.
    state.parts.push_back({box.get(), btTransform(toBt(rotation), toBt(engine::scale(center, scale)))});
    state.shapes.push_back(std::move(box));
}

}  // namespace detail

void BoxCollider::buildShapes(detail::ColliderState& state, Vec3 scale) const {
    detail::addBox(state, center_, size_, Quat::identity(), scale);
}

}  // namespace engine

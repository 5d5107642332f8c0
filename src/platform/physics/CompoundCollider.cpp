/*
 * Keeps a list of boxes and turns each into a shape part on request; rotations are normalized only
 * at that point, so boxes() returns them as given.
 */
#include "platform/physics/CompoundCollider.hpp"

#include "platform/physics/PhysicsInternals.hpp"

namespace engine {

void CompoundCollider::setBoxes(std::vector<Box> boxes) {
    boxes_ = std::move(boxes);
    shapeChanged();
}

void CompoundCollider::addBox(Box box) {
    boxes_.push_back(box);
    shapeChanged();
}

void CompoundCollider::buildShapes(detail::ColliderState& state, Vec3 scale) const {
    for (const Box& box : boxes_)
        detail::addBox(state, box.center, box.size, box.rotation.normalized(), scale);
}

}  // namespace engine

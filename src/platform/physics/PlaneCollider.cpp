/*
 * Makes one plane through the local origin; its pointer goes into the parts before ownership moves
 * to the shapes.
 */
#include "platform/physics/PlaneCollider.hpp"

#include "platform/physics/PhysicsInternals.hpp"

namespace engine {

void PlaneCollider::buildShapes(detail::ColliderState& state, Vec3) const {
    auto plane = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
    state.parts.push_back({plane.get(), btTransform::getIdentity()});
    state.shapes.push_back(std::move(plane));
}

}  // namespace engine

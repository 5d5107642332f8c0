#pragma once

#include "platform/physics/Collider.hpp"

namespace engine {

// Endless static ground through the object's position, facing the object's up direction.
class PlaneCollider : public Collider {
  public:
    void buildShapes(detail::ColliderState& state, Vec3 scale) const override;
    bool canMove() const override { return false; }
};

}  // namespace engine

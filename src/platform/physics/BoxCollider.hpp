#pragma once

#include "platform/physics/Collider.hpp"

namespace engine {

// A box of `size` around `center`, both in the object's local space.
class BoxCollider : public Collider {
  public:
    Vec3 size() const { return size_; }
    void setSize(Vec3 size);
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);

    void buildShapes(detail::ColliderState& state, Vec3 scale) const override;

  private:
    Vec3 size_ = Vec3::one();
    Vec3 center_;
};

}  // namespace engine

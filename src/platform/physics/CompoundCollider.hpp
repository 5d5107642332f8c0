#pragma once

#include <vector>

#include "platform/math/Quaternion.hpp"
#include "platform/physics/Collider.hpp"

namespace engine {

// Several boxes that act as one collider (a car body made of a hull and a cabin).
class CompoundCollider : public Collider {
  public:
    struct Box {
        Vec3 center;
        Vec3 size = Vec3::one();
        Quat rotation;
    };

    const std::vector<Box>& boxes() const { return boxes_; }
    void setBoxes(std::vector<Box> boxes);
    void addBox(Box box);

    void buildShapes(detail::ColliderState& state, Vec3 scale) const override;

  private:
    std::vector<Box> boxes_;
};

}  // namespace engine

#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Transform.hpp"

namespace game {

// Keeps a map marker on its object, or, when the object is farther than maxDistance from the centre,
// at the edge of the map view on the line towards it.
class FixedDistance : public engine::Component {
  public:
    float maxDistance = 0.0f;
    engine::Ref<engine::Transform> _this;  // the marker
    engine::Ref<engine::Transform> center;

    void update() override;
    void references(engine::ReferenceVisitor& visit) override { visit(_this, center); }
};

}  // namespace game

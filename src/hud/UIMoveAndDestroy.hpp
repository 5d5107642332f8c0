#pragma once

#include "platform/scene/Component.hpp"
#include "platform/ui/RectTransform.hpp"

namespace game {

// Glides a UI element to a target's anchored position and removes it on arrival.
class UIMoveAndDestroy : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> target;
    float time = 0.0f;  // speed, UI units per second

    void start() override;
    void update() override;
    void references(engine::ReferenceVisitor& visit) override { visit(target, myRect_); }

  private:
    engine::Ref<engine::RectTransform> myRect_;
};

}  // namespace game

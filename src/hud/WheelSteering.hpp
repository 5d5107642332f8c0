#pragma once

#include "platform/math/Vector.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/PointerEvents.hpp"
#include "platform/ui/RectTransform.hpp"

namespace game {

// The on-screen steering wheel: dragging around its centre turns it, and released it springs back.
// Positive angles turn right (clockwise on screen).
class WheelSteering : public engine::Component,
                      public engine::BeginDragHandler,
                      public engine::DragHandler,
                      public engine::EndDragHandler {
  public:
    static inline engine::Ref<WheelSteering> instance;

    float MaxAngle = 180.0f;
    float rotationSpeed = 360.0f;
    engine::Ref<engine::RectTransform> trans;
    bool onTouch = false;

    void awake() override;
    void start() override;
    void update() override;
    void references(engine::ReferenceVisitor& visit) override { visit(trans); }

    void onBeginDrag(const engine::PointerEvent& event) override;
    void onDrag(const engine::PointerEvent& event) override;
    void onEndDrag(const engine::PointerEvent& event) override;

    float getValue() const { return MaxAngle != 0.0f ? currentAngle / MaxAngle : 0.0f; }

    // Desktop keys hold the wheel turned: -1 left, 1 right, 0 released. A drag takes precedence.
    void setKeyTurn(float direction) { keyTurn_ = direction; }

  private:
    float pointerAngle(engine::Vec2 pointer) const;
    void applyRotation();

    float currentAngle = 0.0f;
    float prevAngle = 0.0f;
    float newAngle = 0.0f;
    engine::Vec2 centerPosition;
    float keyTurn_ = 0.0f;
};

}  // namespace game

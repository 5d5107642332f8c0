#pragma once

#include <map>

#include "hud/FreeCamera.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/PointerEvents.hpp"

namespace game {

// The part of the screen behind the interface that turns the free camera: on an invisible full-screen
// image under every control, so a drag that starts on a button, a list or a panel never turns the view.
// One finger (or the mouse) drags the view around, two pinch it closer or farther, the wheel zooms while
// the pointer is over it.
class FreeCameraTouch : public engine::Component,
                        public engine::PointerDownHandler,
                        public engine::PointerUpHandler,
                        public engine::DragHandler {
  public:
    // Each wheel notch away from the player comes this much closer.
    static constexpr float kZoomPerNotch = 0.88f;

    engine::Ref<FreeCamera> camera;

    void onPointerDown(const engine::PointerEvent& event) override;
    void onPointerUp(const engine::PointerEvent& event) override;
    void onDrag(const engine::PointerEvent& event) override;
    void update() override;
    void onDisable() override;
    void references(engine::ReferenceVisitor& visit) override { visit(camera); }

  private:
    void release(int pointerId);

    std::map<int, engine::Vec2> held_;  // the pointers on the view and where each last was
};

}  // namespace game

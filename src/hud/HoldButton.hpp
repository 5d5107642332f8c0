#pragma once

#include <functional>

#include "platform/scene/Component.hpp"
#include "platform/ui/PointerEvents.hpp"

namespace game {

// An on-screen control that acts while it is held: the pedals and the hand-brake button. It hears
// true when pressed and false when released.
class HoldButton : public engine::Component,
                   public engine::PointerDownHandler,
                   public engine::PointerUpHandler {
  public:
    std::function<void(bool held)> onHold;

    bool held() const { return held_; }

    void onPointerDown(const engine::PointerEvent& event) override;
    void onPointerUp(const engine::PointerEvent& event) override;
    // A control hidden or removed while held lets go.
    void onDisable() override;

  private:
    void set(bool held);

    bool held_ = false;
};

}  // namespace game

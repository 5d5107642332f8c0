#pragma once

#include "platform/scene/Component.hpp"
#include "platform/ui/PointerEvents.hpp"

namespace engine {

class RectTransform;

// Base of the controls: an interactable flag and the pressed state. A control reacts only while it is
// interactable, enabled and under no canvas group that forbids interaction.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
  public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable);
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }

    RectTransform* rectTransform() const;

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onDisable() override { pressed_ = false; }

  protected:
    Selectable() = default;
    Selectable(const Selectable& other) : Component(other), interactable_(other.interactable_) {}

  private:
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace engine

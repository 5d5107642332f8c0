#pragma once

#include "platform/ui/Event.hpp"
#include "platform/ui/Selectable.hpp"

namespace engine {

// Runs its click listeners when clicked while interactable.
class Button : public Selectable, public PointerClickHandler {
  public:
    Event<> onClick;

    void onPointerClick(const PointerEvent& event) override;
};

}  // namespace engine

#pragma once

#include <functional>

#include "platform/ui/Event.hpp"
#include "platform/ui/Selectable.hpp"

namespace engine {

// Runs its click listeners when clicked while interactable.
class Button : public Selectable, public PointerClickHandler {
  public:
    Event<> onClick;
    // Runs before the listeners of every button clicked, for feedback such as a click sound.
    static inline std::function<void()> clickFeedback;

    void onPointerClick(const PointerEvent& event) override;
};

}  // namespace engine

#include "platform/ui/Button.hpp"

namespace engine {

void Button::onPointerClick(const PointerEvent&) {
    if (isInteractable()) onClick.invoke();
}

}  // namespace engine

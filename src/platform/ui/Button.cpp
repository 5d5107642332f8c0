/*
 * Gates each click on interactability: a refused one gives no feedback either.
 */
#include "platform/ui/Button.hpp"

namespace engine {

void Button::onPointerClick(const PointerEvent&) {
    if (!isInteractable()) return;
    if (clickFeedback) clickFeedback();
    onClick.invoke();
}

}  // namespace engine

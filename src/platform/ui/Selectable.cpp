/*
 * Keeps the pressed flag in step with the control's state: a press counts only if the control can
 * react at that moment, and a release clears it regardless.
 */
#include "platform/ui/Selectable.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/RectTransform.hpp"

namespace engine {

void Selectable::setInteractable(bool interactable) {
    interactable_ = interactable;
    // Otherwise the control would still read as pressed until the release.
    if (!interactable) pressed_ = false;
}

bool Selectable::isInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::allowsInteraction(gameObject());
}

RectTransform* Selectable::rectTransform() const {
    return getComponent<RectTransform>();
}

void Selectable::onPointerDown(const PointerEvent&) {
    pressed_ = isInteractable();
}

void Selectable::onPointerUp(const PointerEvent&) {
    pressed_ = false;
}

}  // namespace engine

/*
 * Reports changes that can alter pointer hits (the raycast flag, enabling, disabling) through the
 * shared layout-changed mark, and finds the canvas by way of the object's RectTransform.
 */
#include "platform/ui/Graphic.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"

namespace engine {

void Graphic::setRaycastTarget(bool target) {
    // Setting the same value again marks nothing.
    if (raycastTarget_ == target) return;
    raycastTarget_ = target;
    RectTransform::markLayoutChanged();
}

RectTransform* Graphic::rectTransform() const {
    return getComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    const RectTransform* rect = rectTransform();
    return rect ? rect->canvas() : nullptr;
}

void Graphic::onEnable() {
    RectTransform::markLayoutChanged();
}

void Graphic::onDisable() {
    RectTransform::markLayoutChanged();
}

}  // namespace engine

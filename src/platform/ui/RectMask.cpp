/*
 * Marks the layout changed whenever a mask, and so its clip, switches on or off.
 */
#include "platform/ui/RectMask.hpp"

#include "platform/ui/RectTransform.hpp"

namespace engine {

void RectMask::onEnable() {
    RectTransform::markLayoutChanged();
}

void RectMask::onDisable() {
    RectTransform::markLayoutChanged();
}

}  // namespace engine

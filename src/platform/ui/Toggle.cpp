/*
 * Routes each state change through setIsOnWithoutNotify, so the graphic is already switched when
 * onValueChanged's listeners run, and setting the same state through setIsOn fires nothing.
 */
#include "platform/ui/Toggle.hpp"

namespace engine {

void Toggle::setIsOn(bool on) {
    if (isOn_ == on) return;
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showGraphic();
}

void Toggle::setGraphic(Graphic* graphic) {
    graphic_ = graphic;
    showGraphic();
}

void Toggle::showGraphic() {
    if (graphic_) graphic_->setEnabled(isOn_);
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (isInteractable()) setIsOn(!isOn_);
}

}  // namespace engine

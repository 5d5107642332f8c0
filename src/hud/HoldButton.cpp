/*
 * Turns press, release and disabling into onHold calls, made only when the state changes, so
 * disabling an idle control reports nothing.
 */
#include "hud/HoldButton.hpp"

namespace game {

void HoldButton::onPointerDown(const engine::PointerEvent&) {
    set(true);
}

void HoldButton::onPointerUp(const engine::PointerEvent&) {
    set(false);
}

void HoldButton::onDisable() {
    set(false);
}

void HoldButton::set(bool held) {
    if (held == held_) return;
    // Stored before the call, so a handler that asks held() gets the new state.
    held_ = held;
    if (onHold) onHold(held);
}

}  // namespace game

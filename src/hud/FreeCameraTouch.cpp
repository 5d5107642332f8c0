/*
 * Tracks each pointer's last position and turns its movement into orbit or zoom calls on the
 * camera. The number of pointers held decides which, and the camera counts as touched until the
 * last one is gone.
 */
#include "hud/FreeCameraTouch.hpp"

#include <cmath>

#include "platform/input/Input.hpp"
#include "platform/ui/EventSystem.hpp"

namespace game {

void FreeCameraTouch::onPointerDown(const engine::PointerEvent& event) {
    held_[event.pointerId] = event.position;
    if (camera) camera->setTouched(true);
}

void FreeCameraTouch::onPointerUp(const engine::PointerEvent& event) {
    release(event.pointerId);
}

void FreeCameraTouch::release(int pointerId) {
    held_.erase(pointerId);
    if (held_.empty() && camera) camera->setTouched(false);
}

void FreeCameraTouch::onDrag(const engine::PointerEvent& event) {
    auto moved = held_.find(event.pointerId);
    if (moved == held_.end() || !camera) return;
    const engine::Vec2 before = moved->second;
    // Stored before the branch, so the next drag event measures only its own movement, whichever
    // finger sends it.
    moved->second = event.position;
    if (held_.size() == 1) {
        camera->orbit(event.position - before);
        return;
    }
    // Two fingers: the view comes closer as they spread. A third is ignored.
    for (const auto& [id, other] : held_) {
        if (id == event.pointerId) continue;
        const float apart = (event.position - other).magnitude();
        // Old gap over new gap: spreading from 100 to 200 pixels gives 0.5 and halves the zoom.
        // Gaps of a pixel or less are skipped to keep the division sane.
        if (apart > 1.0f) camera->zoomBy((before - other).magnitude() / apart);
        return;
    }
}

void FreeCameraTouch::update() {
    const float notches = engine::Input::scrollDelta();
    const engine::EventSystem* events = engine::EventSystem::current();
    if (notches == 0.0f || !camera || !events) return;
    if (events->objectUnderPointer(engine::Input::pointerPosition()) != &gameObject()) return;
    // Notches multiply: two give about 0.77, and one the other way about 1.14.
    camera->zoomBy(std::pow(kZoomPerNotch, notches));
}

void FreeCameraTouch::onDisable() {
    // Hidden under a finger: that touch is over.
    if (held_.empty()) return;
    held_.clear();
    if (camera) camera->setTouched(false);
}

}  // namespace game

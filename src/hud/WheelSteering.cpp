/*
 * Turns pointer movement into a wheel angle kept within MaxAngle either way, which getValue
 * reports as -1 to 1. A drag adds up angle changes between events; with no drag, update moves the
 * wheel towards the key turn, or the centre when that is 0.
 */
#include "hud/WheelSteering.hpp"

#include <cmath>

#include "platform/math/Mathf.hpp"
#include "platform/scene/Singleton.hpp"
#include "platform/time/Time.hpp"

namespace game {

void WheelSteering::awake() {
    engine::registerSingleton(instance, *this);
}

void WheelSteering::start() {
    trans = getComponent<engine::RectTransform>();
    if (trans) centerPosition = trans->screenPosition();
}

// Unsigned angle between the screen's up and the pointer as seen from the centre, 0..180.
float WheelSteering::pointerAngle(engine::Vec2 pointer) const {
    const engine::Vec2 offset = pointer - centerPosition;
    const float length = offset.magnitude();
    // On the centre there is no direction, and dividing by the length would fail.
    if (length < 1e-6f) return 0.0f;
    return std::acos(engine::clamp(offset.y / length, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
}

void WheelSteering::onBeginDrag(const engine::PointerEvent& event) {
    // The layout may have moved since the first frame (a resized window).
    if (trans) centerPosition = trans->screenPosition();
    onTouch = true;
    prevAngle = pointerAngle(event.position);
}

void WheelSteering::onDrag(const engine::PointerEvent& event) {
    newAngle = pointerAngle(event.position);
    const float delta = newAngle - prevAngle;
    // The unsigned angle grows clockwise on the right half but shrinks clockwise on the left,
    // hence the flip: 80 to 90 on the right and 90 to 80 on the left both add 10.
    currentAngle += event.position.x > centerPosition.x ? delta : -delta;
    currentAngle = engine::clamp(currentAngle, -MaxAngle, MaxAngle);
    applyRotation();
    prevAngle = newAngle;
}

void WheelSteering::onEndDrag(const engine::PointerEvent&) {
    onTouch = false;
}

void WheelSteering::update() {
    if (onTouch) return;
    // At the default values, full lock returns to the centre in half a second.
    currentAngle =
        engine::moveTowards(currentAngle, keyTurn_ * MaxAngle, rotationSpeed * engine::Time::deltaTime());
    applyRotation();
}

void WheelSteering::applyRotation() {
    if (trans) trans->setLocalRotationZ(-currentAngle);
}

}  // namespace game

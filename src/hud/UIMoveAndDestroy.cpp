/*
 * Moves the element each frame by at most time * deltaTime units, so a speed of 200 covers 4 units
 * in 0.02 s. Without a target or a rect it stays put and is not removed.
 */
#include "hud/UIMoveAndDestroy.hpp"

#include "platform/math/Mathf.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/Time.hpp"

namespace game {

void UIMoveAndDestroy::start() {
    myRect_ = getComponent<engine::RectTransform>();
}

void UIMoveAndDestroy::update() {
    engine::RectTransform* rect = myRect_.get();
    if (!target || !rect) return;
    engine::Vec2 from = rect->anchoredPosition();
    engine::Vec2 to = target->anchoredPosition();
    engine::Vec3 next = engine::moveTowards(engine::Vec3{from.x, from.y, 0.0f},
                                            engine::Vec3{to.x, to.y, 0.0f}, time * engine::Time::deltaTime());
    rect->setAnchoredPosition({next.x, next.y});
    // Exact comparison works because moveTowards ends on the target itself.
    if (rect->anchoredPosition() == to) engine::GameObject::destroy(gameObject());
}

}  // namespace game

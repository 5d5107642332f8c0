/*
 * Each Destroy call starts a wait in scaled time, which a pause holds up, then removes the whole
 * game object.
 */
#include "hud/SmoothDestroy.hpp"

#include "platform/scene/GameObject.hpp"

namespace game {

void SmoothDestroy::start() {
    lineRenderer_ = getComponent<engine::LineRenderer>();
}

void SmoothDestroy::Destroy() {
    startRoutine(destroyLater());
}

engine::Routine SmoothDestroy::destroyLater() {
    co_await engine::waitForSeconds(destroyTime);
    engine::GameObject::destroy(gameObject());
}

}  // namespace game

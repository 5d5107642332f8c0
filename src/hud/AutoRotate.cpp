/*
 * Scales each frame's turn by the frame time, so speed ignores frame rate.
 */
#include "hud/AutoRotate.hpp"

#include "platform/scene/Transform.hpp"
#include "platform/time/Time.hpp"

namespace game {

void AutoRotate::update() {
    transform().rotate({0.0f, rotateSpeed * engine::Time::deltaTime(), 0.0f}, engine::Space::World);
}

}  // namespace game

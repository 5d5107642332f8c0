/*
 * Registers drawables with the render world while they are enabled and passes on changes of
 * visibility.
 */
#include "platform/render/Drawable.hpp"

#include "platform/render/RenderWorld.hpp"
#include "platform/scene/GameObject.hpp"

namespace engine {

Mat4 Drawable::worldMatrix() const {
    const Transform& t = transform();
    return Mat4::trs(t.position(), t.rotation(), t.lossyScale());
}

void Drawable::onEnable() {
    seen_ = false;
    RenderWorld::add(renderWorld().drawables, this);
}

void Drawable::onDisable() {
    RenderWorld::remove(renderWorld().drawables, this);
}

void Drawable::setSeen(bool seen) {
    // Only a change gets through, so the object hears one message per transition, not one per
    // frame.
    if (seen == seen_) return;
    seen_ = seen;
    gameObject().sendVisibility(seen);
}

}  // namespace engine

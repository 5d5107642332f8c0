/*
 * Lights put themselves on the render world's list when enabled and leave it when disabled; main
 * reads the front of that list and gives null when it is empty.
 */
#include "platform/render/Light.hpp"

#include "platform/render/RenderWorld.hpp"
#include "platform/scene/Transform.hpp"

namespace engine {

Vec3 Light::direction() const {
    return transform().forward();
}

Light* Light::main() {
    const auto& lights = renderWorld().lights;
    return lights.empty() ? nullptr : lights.front();
}

void Light::onEnable() {
    RenderWorld::add(renderWorld().lights, this);
}

void Light::onDisable() {
    RenderWorld::remove(renderWorld().lights, this);
}

}  // namespace engine

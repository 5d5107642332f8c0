/*
 * Holds the fixed gradients of the sky kinds and, by listing a sky in the render world from
 * onEnable to onDisable, lets main() find the current one without searching the scene.
 */
#include "platform/render/Sky.hpp"

#include "platform/render/RenderWorld.hpp"

namespace engine {

SkyColors Sky::colorsOf(SkyKind kind) {
    SkyColors c;
    if (kind == SkyKind::Studio) {
        // Bright enough around the car that paint and chrome have something to mirror.
        c.zenith = {0.72f, 0.72f, 0.74f, 1};
        c.horizon = {0.38f, 0.39f, 0.42f, 1};
        c.ground = {0.08f, 0.08f, 0.085f, 1};
        c.glow = {2.2f, 2.15f, 2.1f, 1};
        c.glowPower = 6.0f;
        c.disc = Color::black();
        return c;
    }
    c.zenith = {0.24f, 0.46f, 0.82f, 1};
    c.horizon = {0.74f, 0.82f, 0.90f, 1};
    c.ground = {0.42f, 0.42f, 0.40f, 1};
    c.glow = {0.95f, 0.85f, 0.65f, 1};
    c.glowPower = 10.0f;
    c.disc = {6.0f, 5.6f, 5.0f, 1};
    return c;
}

// Returns null while no sky is enabled, so callers must check the result before using it.
Sky* Sky::main() {
    const auto& skies = renderWorld().skies;
    return skies.empty() ? nullptr : skies.front();
}

void Sky::onEnable() {
    RenderWorld::add(renderWorld().skies, this);
}

void Sky::onDisable() {
    RenderWorld::remove(renderWorld().skies, this);
}

}  // namespace engine

#pragma once

#include "platform/math/Vector.hpp"
#include "platform/scene/Component.hpp"

namespace engine {

enum class SkyKind {
    Outdoor,  // a blue gradient with the sun's disc and glow where the main light comes from
    Studio,   // a dim backdrop under a broad light overhead, for showing a car indoors
};

// The gradient a sky is made of, in display colours.
struct SkyColors {
    Color zenith;
    Color horizon;
    Color ground;            // seen below the horizon, in reflections
    Color glow;              // around the sun, or the studio's light overhead
    float glowPower = 8.0f;  // higher: a tighter glow
    Color disc;              // the sun itself; black for none
};

// The scene's surroundings: what the cameras show behind the geometry, what shiny surfaces reflect,
// and the distance fog that fades the world into the horizon. The first enabled sky counts; a scene
// without one is drawn over each camera's clear colour, without fog.
class Sky : public Component {
  public:
    SkyKind kind = SkyKind::Outdoor;
    // Metres at which the world has all but faded into the horizon; 0 for no fog. A shorter draw
    // distance brings the fog nearer, so nothing pops in at the edge of the view.
    float fogDistance = 600.0f;

    static SkyColors colorsOf(SkyKind kind);
    static Sky* main();

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine

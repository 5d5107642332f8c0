#pragma once

#include "platform/math/Vector.hpp"
#include "platform/scene/Component.hpp"

namespace engine {

// The sun: a directional light shining along its object's forward direction.
class Light : public Component {
  public:
    Color color = Color::white();
    float intensity = 1.0f;
    Color ambient{0.38f, 0.40f, 0.45f, 1.0f};
    float shadowStrength = 0.7f;  // 1: shadowed surfaces get ambient light only

    Vec3 direction() const;

    // The first enabled light; the renderer lights the scene with it alone.
    static Light* main();

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine

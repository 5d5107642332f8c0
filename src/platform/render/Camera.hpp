#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vector.hpp"
#include "platform/render/Mat4.hpp"
#include "platform/scene/Component.hpp"

namespace engine {

enum class ClearMode { Color, DepthOnly, Nothing };

// A part of the screen, 0..1 from the bottom left.
struct ViewportRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
};

// Renders the scene from its object's pose. Cameras draw in order of depth, lowest first.
class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    // Parallel projection (a map's view): the view is 2 x orthographicSize metres high, whatever the
    // distance.
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    ViewportRect viewport;
    ClearMode clearMode = ClearMode::Color;
    Color clearColor{0.53f, 0.70f, 0.88f, 1.0f};
    std::uint32_t cullingMask = 0xffffffffu;  // one bit per layer
    float depth = 0.0f;

    bool sees(int layer) const;
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect, float farLimit = 0.0f) const;
    // The far clip as drawn: farClip, or farLimit when that is nearer (0: no limit).
    float farPlane(float farLimit = 0.0f) const;

    // The enabled camera tagged "MainCamera", else the one drawn first; none when there is no camera.
    static Camera* main();
    // Enabled cameras in drawing order.
    static std::vector<Camera*> allCameras();

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine

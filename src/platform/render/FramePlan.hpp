#pragma once

#include <vector>

#include "platform/math/Vector.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Mat4.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/Quality.hpp"

namespace engine {

struct DrawInstance {
    Mat4 model;
    Color color;
};

// One instanced draw: every visible copy of a mesh in one material in one view, each with its own
// matrix and colour.
struct DrawBatch {
    MeshPtr mesh;
    Material material = Material::Matte;
    bool decal = false;
    bool blended = false;  // colours with alpha below 1, drawn after the solid ones without depth writes
    std::vector<DrawInstance> instances;
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The directions through a view's corners, for drawing the sky behind it: forward + x right + y up
// for x and y from -1 to 1.
struct ViewRays {
    Vec3 forward;
    Vec3 right;
    Vec3 up;
};

struct ViewPlan {
    PixelRect rect;  // in render target pixels, origin bottom-left
    Mat4 viewProjection;
    Vec3 eye;          // the camera's position, for reflections and fog
    bool sky = false;  // the sky fills what the geometry leaves free (perspective views that clear)
    ViewRays rays;
    float fogDistance = 0.0f;  // 0: no fog in this view
    ClearMode clearMode = ClearMode::Color;
    Color clearColor;
    std::vector<DrawBatch> batches;
};

// Colours are picked on screen; lighting adds and multiplies them in linear light, and the display's
// gamma turns the sum back. That gamma is taken as 2: squaring here, a square root on the way out.
inline float linearLight(float display) {
    return display > 0.0f ? display * display : 0.0f;
}

inline Vec3 linearLight(Color display, float scale = 1.0f) {
    return {linearLight(display.r) * scale, linearLight(display.g) * scale, linearLight(display.b) * scale};
}

// In linear light.
struct LightPlan {
    Vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels
    Vec3 color{1.0f, 1.0f, 1.0f};       // colour x intensity
    Vec3 ambient{0.16f, 0.16f, 0.16f};
    float shadowStrength = 0.0f;
};

// The sky's gradient in linear light and the way to its glow. Without a sky in the scene shiny
// surfaces mirror an outdoor one, but the views keep their clear colours and have no fog.
struct SkyPlan {
    bool present = false;
    Vec3 zenith;
    Vec3 horizon;
    Vec3 ground;
    Vec3 glowDirection{0.0f, 1.0f, 0.0f};  // towards the glow: the sun, or straight up in a studio
    Vec3 glow;
    float glowPower = 8.0f;
    Vec3 disc;
    float fogDistance = 0.0f;
};

struct ShadowPlan {
    int mapSize = 0;  // 0: no shadow pass this frame
    Mat4 viewProjection;
    std::vector<DrawBatch> casters;
};

// Everything a backend needs to draw one frame, worked out once for every backend.
struct FramePlan {
    int width = 0;  // render target size: the screen times the resolution scale
    int height = 0;
    QualityLevel quality;
    LightPlan light;
    SkyPlan sky;
    ShadowPlan shadow;
    std::vector<ViewPlan> views;
};

struct FrameStats {
    int drawCalls = 0;
    long long triangles = 0;
    int views = 0;
    int visibleDrawables = 0;
    int uiGraphics = 0;   // UI graphics drawn (or, headless, that would be)
    int uiDrawCalls = 0;  // headless: what batching graphics of one texture in a row would take
};

}  // namespace engine

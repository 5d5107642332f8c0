#pragma once

#include <vector>

#include "platform/math/Vector.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Mat4.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/Quality.hpp"

namespace engine {

struct DrawInstance {
    Mat4 model;
    Color color;
};

// One instanced draw: every visible copy of a mesh in one view, each with its own matrix and colour.
struct DrawBatch {
    MeshPtr mesh;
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

struct ViewPlan {
    PixelRect rect;  // in render target pixels, origin bottom-left
    Mat4 viewProjection;
    ClearMode clearMode = ClearMode::Color;
    Color clearColor;
    std::vector<DrawBatch> batches;
};

struct LightPlan {
    Vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels
    Vec3 color{1.0f, 1.0f, 1.0f};       // colour x intensity
    Vec3 ambient{0.4f, 0.4f, 0.4f};
    float shadowStrength = 0.0f;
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

/*
 * Turns a camera's settings into view and projection matrices and keeps the list of enabled
 * cameras. onEnable() and onDisable() maintain that list in renderWorld(); allCameras() sorts a
 * copy of it and main() picks from the sorted copy.
 */
#include "platform/render/Camera.hpp"

#include <algorithm>

#include "platform/render/RenderWorld.hpp"
#include "platform/scene/GameObject.hpp"

namespace engine {

bool Camera::sees(int layer) const {
    // The range test comes first because shifting a 32-bit value by a negative count, or by 32 or
    // more, is undefined.
    return layer >= 0 && layer < 32 && (cullingMask & (1u << layer)) != 0;
}

Mat4 Camera::viewMatrix() const {
    return Mat4::glView(transform().position(), transform().rotation());
}

Mat4 Camera::projectionMatrix(float aspect, float farLimit) const {
    // Odd values from content still give a usable view rather than a broken matrix.
    float nearPlane = std::max(nearClip, 0.01f);
    if (orthographic) {
        const float halfHeight = std::max(orthographicSize, 0.01f);
        return Mat4::orthographic(halfHeight * aspect, halfHeight, nearPlane, farPlane(farLimit));
    }
    return Mat4::perspective(std::clamp(fieldOfView, 1.0f, 179.0f), aspect, nearPlane, farPlane(farLimit));
}

float Camera::farPlane(float farLimit) const {
    const float nearPlane = std::max(nearClip, 0.01f);
    // With nearClip 0.3 and farClip 1000 a limit of 200 gives 200, while one of 0.1 gives 0.6, so
    // the far plane stays beyond the near one.
    return std::max(farLimit > 0.0f ? std::min(farClip, farLimit) : farClip, nearPlane * 2.0f);
}

Camera* Camera::main() {
    std::vector<Camera*> cameras = allCameras();
    for (Camera* camera : cameras)
        if (camera->gameObject().compareTag("MainCamera")) return camera;
    return cameras.empty() ? nullptr : cameras.front();
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras = renderWorld().cameras;
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cameras;
}

void Camera::onEnable() {
    RenderWorld::add(renderWorld().cameras, this);
}

void Camera::onDisable() {
    RenderWorld::remove(renderWorld().cameras, this);
}

}  // namespace engine

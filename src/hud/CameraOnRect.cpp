/*
 * Turns the frame's screen rectangle into fractions of the screen and gives the result to each
 * camera every frame, so the views follow a moved frame or a resized screen.
 */
#include "hud/CameraOnRect.hpp"

#include "platform/ui/Canvas.hpp"

namespace game {

void CameraOnRect::references(engine::ReferenceVisitor& visit) {
    visit(frame);
    for (engine::Ref<engine::Camera>& camera : cameras)
        visit(camera);
}

void CameraOnRect::showCameras(bool shown) {
    for (engine::Ref<engine::Camera>& camera : cameras)
        if (camera) camera->setEnabled(shown);
}

void CameraOnRect::lateUpdate() {
    if (!frame) return;
    const engine::Vec2 screen = engine::Canvas::screenSize();
    // Avoids a division by zero; the cameras keep their last viewport.
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    const engine::Rect on = frame->screenRect();
    // A frame 200 wide on a screen 1000 wide gives 0.2.
    const engine::ViewportRect viewport{on.x / screen.x, on.y / screen.y, on.width / screen.x,
                                        on.height / screen.y};
    for (engine::Ref<engine::Camera>& camera : cameras)
        if (camera) camera->viewport = viewport;
}

}  // namespace game

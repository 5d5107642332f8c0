#pragma once

#include <vector>

#include "platform/render/Camera.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/RectTransform.hpp"

namespace game {

// Draws cameras into the screen rectangle of a UI object (the minimap's frame), whatever the screen's
// size and shape; while the object is hidden, so are the cameras' views.
class CameraOnRect : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> frame;
    std::vector<engine::Ref<engine::Camera>> cameras;

    void onEnable() override { showCameras(true); }
    void onDisable() override { showCameras(false); }
    void lateUpdate() override;
    void references(engine::ReferenceVisitor& visit) override;

  private:
    void showCameras(bool shown);
};

}  // namespace game

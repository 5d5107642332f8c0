#pragma once

#include "platform/math/Vector.hpp"
#include "platform/scene/Component.hpp"

namespace engine {

class Canvas;
class RectTransform;

// Something the UI draws in its RectTransform's rectangle. A raycast target is hit by pointers (and so
// blocks whatever lies under it), whether or not it is transparent.
class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool target);

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    void onEnable() override;
    void onDisable() override;

  protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    explicit Graphic(Color color) : color_(color) {}

  private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace engine

#pragma once

#include <vector>

#include "platform/math/Vector.hpp"
#include "platform/scene/Component.hpp"

namespace engine {

class Canvas;
class Graphic;

// The pointer input of the canvas on the same object: while it is disabled, pointers pass through the
// whole canvas as if it were not there (a loading screen switches it off while it runs).
class GraphicRaycaster : public Component {
  public:
    // The topmost graphic of the canvas under the screen point that takes pointer input, or none.
    Graphic* raycast(Vec2 screen) const;

    // Enabled raycasters, topmost canvas first (the order canvases draw in, reversed); those without a
    // canvas last.
    static const std::vector<GraphicRaycaster*>& topmostFirst();

    void onEnable() override;
    void onDisable() override;
    void references(ReferenceVisitor& visit) override { visit(canvas_); }

  private:
    Canvas* canvas() const;
    bool above(const GraphicRaycaster& other) const;

    mutable Ref<Canvas> canvas_;
};

}  // namespace engine

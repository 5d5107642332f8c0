#pragma once

#include "platform/scene/Component.hpp"
#include "platform/ui/RectTransform.hpp"

namespace engine {

// Lines up the active children of its object one after another, the way list entries stand in a scroll
// view: Vertical from the top down, Horizontal from the left across, with padding and spacing. Along the
// line each child keeps its own size; across it, children stretch to the padded width (or height) unless
// expandAcross is off, in which case they keep their size at the start side. With fitContent the object's
// own size along the line grows or shrinks to hold them all (for a scroll view's content).
// Runs every frame after the updates and on layoutNow().
class LayoutGroup : public Component {
  public:
    enum class Axis { Vertical, Horizontal };
    struct Padding {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
    };

    Axis axis() const { return axis_; }
    void setAxis(Axis axis) { axis_ = axis; }
    Padding padding() const { return padding_; }
    void setPadding(Padding padding) { padding_ = padding; }
    float spacing() const { return spacing_; }
    void setSpacing(float spacing) { spacing_ = spacing; }
    bool expandAcross() const { return expandAcross_; }
    void setExpandAcross(bool expand) { expandAcross_ = expand; }
    bool fitContent() const { return fitContent_; }
    void setFitContent(bool fit) { fitContent_ = fit; }

    void layoutNow();
    void lateUpdate() override { layoutNow(); }

  private:
    Axis axis_ = Axis::Vertical;
    Padding padding_;
    float spacing_ = 0.0f;
    bool expandAcross_ = true;
    bool fitContent_ = false;
};

}  // namespace engine

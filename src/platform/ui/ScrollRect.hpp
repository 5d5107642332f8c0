#pragma once

#include "platform/scene/Component.hpp"
#include "platform/ui/Event.hpp"
#include "platform/ui/PointerEvents.hpp"
#include "platform/ui/RectTransform.hpp"

namespace engine {

// A scroll view: dragging moves the content rectangle along the allowed axes, kept so that content
// larger than the viewport always covers it, and content smaller than the viewport rests against the
// side its pivot names (a top pivot: the top). Without a viewport, the scroll rect's own rectangle is
// the viewport. The content is kept in bounds every frame as well, so a list that shrinks follows.
//
// Normalized position per axis: 0 shows the left / bottom end, 1 the right / top end.
class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
  public:
    // Fires with the normalized position whenever a drag or a set moves the content.
    Event<Vec2> onValueChanged;

    RectTransform* content() const { return content_.get(); }
    void setContent(RectTransform* content) { content_ = content; }
    RectTransform* viewport() const;
    void setViewport(RectTransform* viewport) { viewport_ = viewport; }
    bool horizontal() const { return horizontal_; }
    void setHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void setVertical(bool on) { vertical_ = on; }
    bool dragging() const { return dragging_; }

    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float position);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float position);

    void onBeginDrag(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onEndDrag(const PointerEvent& event) override;
    void lateUpdate() override { keepInBounds(); }
    void references(ReferenceVisitor& visit) override { visit(content_, viewport_); }

  private:
    struct Bounds {
        Rect view;
        Rect content;
    };
    // Viewport and content in the units of the content's parent; none without a content or when a
    // scale is zero.
    std::optional<Bounds> bounds() const;
    void setAxis(int axis, float position);
    // Moves the content by an offset in its parent's units.
    void moveContent(Vec2 offset);
    void keepInBounds();
    bool scrolls(int axis) const { return axis == 0 ? horizontal_ : vertical_; }

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    bool dragging_ = false;
};

}  // namespace engine

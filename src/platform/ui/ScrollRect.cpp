/*
 * Slides a content rectangle inside a viewport by changing only its anchored position. The work is
 * done in the units of the content's parent: bounds() brings viewport and content there as upright
 * boxes, setAxis and keepInBounds derive an offset from them, and moveContent applies it.
 * Normalized positions are computed from the boxes on demand and not stored, so a query after a
 * move already sees the new place.
 */
#include "platform/ui/ScrollRect.hpp"

#include <cmath>

#include "platform/math/Mathf.hpp"
#include "platform/scene/GameObject.hpp"

namespace engine {
namespace {

constexpr float kSettled = 1e-3f;  // canvas units; smaller corrections are rounding

float min(const Rect& r, int axis) {
    return axis == 0 ? r.x : r.y;
}
float size(const Rect& r, int axis) {
    return axis == 0 ? r.width : r.height;
}

// Takes all four corners, as under a rotation any of them can be an extreme of the box.
Rect boundsUnder(const Affine2& map, const Rect& r) {
    return boundsOf({map.apply(r.min()), map.apply({r.x, r.y + r.height}), map.apply(r.max()),
                     map.apply({r.x + r.width, r.y})});
}

}  // namespace

RectTransform* ScrollRect::viewport() const {
    return viewport_ ? viewport_.get() : getComponent<RectTransform>();
}

std::optional<ScrollRect::Bounds> ScrollRect::bounds() const {
    const RectTransform* view = viewport();
    if (!content_ || !view) return std::nullopt;
    const RectLayout outer = parentLayoutOf(content_->gameObject());
    const std::optional<Affine2> fromScreen = outer.toScreen.inverse();
    if (!fromScreen) return std::nullopt;
    const RectLayout viewLayout = view->layout();
    const RectLayout contentLayout = content_->layoutIn(outer);
    // The viewport may hang elsewhere in the hierarchy, so it goes through the screen; the content
    // is a direct child of these units and needs only its own map.
    return Bounds{boundsUnder(*fromScreen * viewLayout.toScreen, viewLayout.rect),
                  boundsUnder(content_->toParent(outer.rect), contentLayout.rect)};
}

Vec2 ScrollRect::normalizedPosition() const {
    const std::optional<Bounds> b = bounds();
    Vec2 position;
    if (!b) return position;
    for (int axis = 0; axis < 2; ++axis) {
        const float room = size(b->content, axis) - size(b->view, axis);
        // Content 300 wide in a view of 100 has room 200; starting 50 before the view, it is at 50
        // / 200 = 0.25. Without room the division is skipped.
        if (room > 0.0f)
            axisOf(position, axis) = clamp01((min(b->view, axis) - min(b->content, axis)) / room);
    }
    return position;
}

void ScrollRect::setNormalizedPosition(Vec2 position) {
    setAxis(0, position.x);
    setAxis(1, position.y);
}

void ScrollRect::setHorizontalNormalizedPosition(float position) {
    setAxis(0, position);
}

void ScrollRect::setVerticalNormalizedPosition(float position) {
    setAxis(1, position);
}

void ScrollRect::setAxis(int axis, float position) {
    const std::optional<Bounds> b = bounds();
    // A NaN would pass into the anchored position and stay there.
    if (!b || std::isnan(position)) return;
    const float room = size(b->content, axis) - size(b->view, axis);
    if (room <= 0.0f) return;
    Vec2 offset;
    axisOf(offset, axis) = min(b->view, axis) - clamp01(position) * room - min(b->content, axis);
    moveContent(offset);
    onValueChanged.invoke(normalizedPosition());
}

void ScrollRect::moveContent(Vec2 offset) {
    content_->setAnchoredPosition(content_->anchoredPosition() + offset);
}

void ScrollRect::keepInBounds() {
    const std::optional<Bounds> b = bounds();
    if (!b) return;
    Vec2 offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (!scrolls(axis)) continue;
        const float viewMin = min(b->view, axis);
        const float viewSize = size(b->view, axis);
        const float contentMin = min(b->content, axis);
        const float contentSize = size(b->content, axis);
        float& shift = axisOf(offset, axis);
        if (contentSize <= viewSize) {
            // The pivot shares out the spare space: view 100, content 60 and pivot 1 put the
            // content's low side at 40, so the high sides meet.
            shift = viewMin + (viewSize - contentSize) * valueOn(content_->pivot(), axis) - contentMin;
        } else if (contentMin > viewMin) {
            shift = viewMin - contentMin;
        } else if (contentMin + contentSize < viewMin + viewSize) {
            shift = viewMin + viewSize - (contentMin + contentSize);
        }
    }
    // The correction runs each frame, so rounding residue must not count as a move. Listeners are
    // not told from here.
    if (std::fabs(offset.x) > kSettled || std::fabs(offset.y) > kSettled) moveContent(offset);
}

void ScrollRect::onBeginDrag(const PointerEvent&) {
    dragging_ = true;
}

void ScrollRect::onDrag(const PointerEvent& event) {
    if (!content_) return;
    const RectLayout outer = parentLayoutOf(content_->gameObject());
    const std::optional<Affine2> fromScreen = outer.toScreen.inverse();
    if (!fromScreen) return;
    // The delta is a direction, so the map's translation must stay out of it.
    Vec2 offset = fromScreen->applyVector(event.delta);
    if (!horizontal_) offset.x = 0.0f;
    if (!vertical_) offset.y = 0.0f;
    const Vec2 before = normalizedPosition();
    moveContent(offset);
    keepInBounds();
    // Compared after the correction, so a drag that the bounds undo entirely fires nothing.
    if (normalizedPosition() != before) onValueChanged.invoke(normalizedPosition());
}

void ScrollRect::onEndDrag(const PointerEvent&) {
    dragging_ = false;
}

}  // namespace engine

/*
 * Places the children in one pass, then sizes the object itself if asked. A cursor holds the
 * distance from the starting edge, and each child gets new anchors, size and position from it.
 * Axes are indices, so the same arithmetic serves both directions.
 */
#include "platform/ui/LayoutGroup.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/ui/UiComponents.hpp"

namespace engine {
void LayoutGroup::layoutNow() {
    RectTransform* own = uiComponentsOf(gameObject()).rect;
    if (!own) return;
    // Along the line: y for vertical lists (filled downwards from the top), x for horizontal ones.
    const int line = axis_ == Axis::Vertical ? 1 : 0;
    const int across = 1 - line;
    const float lineStart = line == 1 ? padding_.top : padding_.left;
    const float lineEnd = line == 1 ? padding_.bottom : padding_.right;
    const float acrossStart = across == 0 ? padding_.left : padding_.bottom;
    const float acrossEnd = across == 0 ? padding_.right : padding_.top;

    float cursor = lineStart;
    bool first = true;
    for (Transform* child : transform().children()) {
        // Inactive children take neither room nor spacing.
        if (!child->gameObject().activeSelf()) continue;
        RectTransform* rect = uiComponentsOf(child->gameObject()).rect;
        if (!rect) continue;
        if (!first) cursor += spacing_;
        first = false;
        const Vec2 pivot = rect->pivot();
        Vec2 anchorMin;
        Vec2 anchorMax;
        Vec2 size = rect->sizeDelta();
        Vec2 position;
        // The line starts at the top (anchor 1) or the left (anchor 0).
        const float lineAnchor = line == 1 ? 1.0f : 0.0f;
        axisOf(anchorMin, line) = axisOf(anchorMax, line) = lineAnchor;
        const float extent = valueOn(size, line);
        // The position is that of the pivot. With cursor 10, extent 40 and pivot 0.5, a vertical
        // child gets -30 and a horizontal one 30.
        axisOf(position, line) = line == 1 ? -cursor - (1.0f - valueOn(pivot, line)) * extent
                                           : cursor + valueOn(pivot, line) * extent;
        if (expandAcross_) {
            axisOf(anchorMin, across) = 0.0f;
            axisOf(anchorMax, across) = 1.0f;
            // Between spread anchors the size is relative to the parent's. In a width of 200 with
            // paddings 10 and 20 it is -30, giving 170; with pivot 0.5 the position is -5, so the
            // child spans 10 to 180.
            axisOf(size, across) = -(acrossStart + acrossEnd);
            axisOf(position, across) = acrossStart - valueOn(pivot, across) * (acrossStart + acrossEnd);
        } else {
            axisOf(anchorMin, across) = axisOf(anchorMax, across) = 0.0f;
            axisOf(position, across) = acrossStart + valueOn(pivot, across) * valueOn(size, across);
        }
        rect->setAnchors(anchorMin, anchorMax);
        rect->setSizeDelta(size);
        rect->setAnchoredPosition(position);
        cursor += extent;
    }
    // With spread anchors the size along the line depends on the parent, so it is left alone.
    if (!fitContent_ || valueOn(own->anchorMin(), line) != valueOn(own->anchorMax(), line)) return;
    Vec2 ownSize = own->sizeDelta();
    // Two children of 40 with spacing 5 and paddings of 10 give 105; without children only the
    // paddings remain.
    axisOf(ownSize, line) = cursor + lineEnd;
    own->setSizeDelta(ownSize);
}

}  // namespace engine

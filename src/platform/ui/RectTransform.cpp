/*
 * Finds where a UI object lies on screen by recursion: layoutOf and parentLayoutOf call each other
 * up the parents until a canvas gives its root layout or the hierarchy ends at the screen.
 * Corners, bounds and point tests are derived from that layout on each call. In the other
 * direction, a canvas registers itself through placedIn and is told of later moves by
 * placementChanged.
 */
#include "platform/ui/RectTransform.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiComponents.hpp"

namespace engine {
namespace {

// Outside every canvas: the screen itself, in pixels.
RectLayout screenLayout() {
    const Vec2 size = Canvas::screenSize();
    return {{0.0f, 0.0f, size.x, size.y}, Affine2{}};
}

}  // namespace

RectLayout layoutOf(const GameObject& object) {
    // A canvas ends the climb, even one nested in another.
    if (const Canvas* canvas = uiComponentsOf(object).canvas) return canvas->rootLayout();
    const RectLayout outer = parentLayoutOf(object);
    const RectTransform* rect = uiComponentsOf(object).rect;
    // An object without a RectTransform hands its parent's layout on unchanged.
    return rect ? rect->layoutIn(outer) : outer;
}

RectLayout parentLayoutOf(const GameObject& object) {
    const Transform* parent = object.transform().parent();
    return parent ? layoutOf(parent->gameObject()) : screenLayout();
}

RectTransform& RectTransform::create(std::string name, Transform* parent) {
    GameObject& object = GameObject::create(std::move(name));
    if (parent) object.transform().setParent(parent, false);
    return object.addComponent<RectTransform>();
}

void RectTransform::placedIn(const Canvas& canvas, std::uint64_t layoutGeneration, std::uint32_t node) const {
    // The cast is needed because placementChanged later calls rectMoved on this canvas, handing
    // back the generation and node stored here.
    placedIn_ = const_cast<Canvas*>(&canvas);
    placedAt_ = layoutGeneration;
    node_ = node;
}

void RectTransform::placementChanged() {
    // Counts up even for a rectangle that no canvas has placed.
    ++layoutVersion_;
    if (Canvas* canvas = placedIn_.get()) canvas->rectMoved(placedAt_, node_);
}

RectLayout RectTransform::layout() const {
    return layoutOf(gameObject());
}

std::array<Vec2, 4> RectTransform::screenCorners() const {
    const RectLayout own = layout();
    const Rect& r = own.rect;
    // In order: lower left, upper left, upper right, lower right, before any turning.
    return {own.toScreen.apply(r.min()), own.toScreen.apply({r.x, r.y + r.height}),
            own.toScreen.apply(r.max()), own.toScreen.apply({r.x + r.width, r.y})};
}

Rect RectTransform::screenRect() const {
    return boundsOf(screenCorners());
}

Vec2 RectTransform::screenPosition() const {
    return layout().toScreen.apply({0.0f, 0.0f});
}

std::optional<Vec2> RectTransform::screenToLocal(Vec2 screen) const {
    const std::optional<Affine2> fromScreen = layout().toScreen.inverse();
    // A zero scale has no inverse, so no local point exists.
    if (!fromScreen) return std::nullopt;
    return fromScreen->apply(screen);
}

bool RectTransform::containsScreenPoint(Vec2 screen) const {
    const RectLayout own = layout();
    const std::optional<Affine2> fromScreen = own.toScreen.inverse();
    // Tested in local space, so a turned rectangle is matched exactly and not by its screen
    // bounds; one scaled to zero contains nothing.
    return fromScreen && own.rect.contains(fromScreen->apply(screen));
}

Canvas* RectTransform::canvas() const {
    // Starts at the object itself, and the nearest canvas wins.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* found = t->gameObject().getComponent<Canvas>()) return found;
    return nullptr;
}

}  // namespace engine

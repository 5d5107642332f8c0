#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/GraphicRaycaster.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/UiComponents.hpp"

namespace engine {
namespace {

// Enabled canvases, in no particular order.
std::vector<Canvas*>& enabledCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

bool positive(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && v.x > 0.0f && v.y > 0.0f;
}

std::array<Vec2, 4> cornersOf(const RectLayout& layout) {
    const Rect& r = layout.rect;
    return {layout.toScreen.apply(r.min()), layout.toScreen.apply({r.x, r.y + r.height}),
            layout.toScreen.apply(r.max()), layout.toScreen.apply({r.x + r.width, r.y})};
}

}  // namespace

Canvas& Canvas::create(std::string name, int sortOrder) {
    GameObject& object = GameObject::create(std::move(name));
    object.addComponent<RectTransform>();
    Canvas& canvas = object.addComponent<Canvas>();
    canvas.setSortOrder(sortOrder);
    object.addComponent<GraphicRaycaster>();
    return canvas;
}

Canvas::Canvas(const Canvas& other)
    : Component(other),
      referenceResolution_(other.referenceResolution_),
      matchWidthOrHeight_(other.matchWidthOrHeight_),
      sortOrder_(other.sortOrder_) {}

void Canvas::setScreenSize(Vec2 pixels) {
    if (!positive(pixels)) {
        log::warning("UI screen size " + std::to_string(pixels.x) + "x" + std::to_string(pixels.y) +
                     " is not a positive size; keeping the last one");
        return;
    }
    screenSize_ = pixels;
    RectTransform::markLayoutChanged();
}

void Canvas::setReferenceResolution(Vec2 resolution) {
    if (!positive(resolution)) {
        log::warning("canvas '" + name() + "': reference resolution must be positive; keeping the last one");
        return;
    }
    referenceResolution_ = resolution;
    RectTransform::markLayoutChanged();
}

void Canvas::setMatchWidthOrHeight(float match) {
    matchWidthOrHeight_ = std::isnan(match) ? 0.0f : clamp01(match);
    RectTransform::markLayoutChanged();
}

void Canvas::setSortOrder(int order) {
    sortOrder_ = order;
    RectTransform::markLayoutChanged();
}

float Canvas::scaleFactor() const {
    // Blending on a log scale keeps a screen twice as wide and half as high at scale 1 for match 0.5.
    const float logWidth = std::log2(screenSize_.x / referenceResolution_.x);
    const float logHeight = std::log2(screenSize_.y / referenceResolution_.y);
    return std::exp2(lerp(logWidth, logHeight, matchWidthOrHeight_));
}

RectLayout Canvas::rootLayout() const {
    const float scale = scaleFactor();
    const Vec2 size = screenSize_ / scale;
    return {{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y},
            Affine2::translation(screenSize_ * 0.5f) * Affine2::scaling({scale, scale})};
}

std::vector<Canvas*> Canvas::canvasesInDrawOrder() {
    std::vector<Canvas*> canvases = enabledCanvases();
    std::sort(canvases.begin(), canvases.end(),
              [](const Canvas* a, const Canvas* b) { return b->drawsOver(*a); });
    return canvases;
}

const std::vector<DrawItem>& Canvas::graphicsInDrawOrder() const {
    return snapshot().draws;
}

const std::vector<HitTarget>& Canvas::hitTargets() const {
    return snapshot().hits;
}

const std::vector<Rect>& Canvas::hitBounds() const {
    return snapshot().hitBounds;
}

const Canvas::Snapshot& Canvas::snapshot() const {
    const std::uint64_t version = RectTransform::layoutVersion();
    const std::uint64_t frame = Time::frameCount();
    if (snapshot_.version == version && snapshot_.frame == frame) return snapshot_;
    snapshot_.version = version;
    snapshot_.frame = frame;
    snapshot_.draws.clear();
    snapshot_.hits.clear();
    snapshot_.hitBounds.clear();
    if (isActiveAndEnabled())
        collect(gameObject(), uiComponentsOf(gameObject()), rootLayout(), {1.0f, true, std::nullopt});
    return snapshot_;
}

void Canvas::collect(const GameObject& object, const UiComponents& parts, const RectLayout& layout,
                     Inherited above) const {
    if (parts.group && parts.group->isActiveAndEnabled()) {
        above.alpha *= parts.group->alpha();
        above.blocksRaycasts = above.blocksRaycasts && parts.group->blocksRaycasts();
    }
    const Affine2& toScreen = layout.toScreen;
    const bool drawable = std::fabs(toScreen.determinant()) > 1e-12f;  // a zero scale shows nothing
    const std::array<Vec2, 4> corners = cornersOf(layout);
    if (parts.mask && parts.mask->isActiveAndEnabled()) {
        const Rect own = drawable ? boundsOf(corners) : Rect{};
        above.clip = above.clip ? intersectionOf(*above.clip, own) : own;
    }
    if (drawable) {
        for (Graphic* graphic : parts.graphics) {
            if (!graphic->isActiveAndEnabled()) continue;
            if (above.alpha > 0.0f)
                snapshot_.draws.push_back({graphic, corners, layout.rect.size(), above.alpha, above.clip});
            if (!graphic->raycastTarget() || !above.blocksRaycasts) continue;
            // Unrotated targets are tested on their bounds alone and need no inverse.
            const bool exact = toScreen.axisAligned();
            snapshot_.hits.push_back({graphic, layout.rect, exact ? Affine2{} : *toScreen.inverse(), exact});
            // Cut to the masks: bounds and clip both must hold the point, exact or not.
            const Rect bounds = boundsOf(corners);
            snapshot_.hitBounds.push_back(above.clip ? intersectionOf(bounds, *above.clip) : bounds);
        }
    }
    for (const Transform* child : object.transform().children()) {
        const GameObject& next = child->gameObject();
        if (!next.activeInHierarchy()) continue;
        const UiComponents& nextParts = uiComponentsOf(next);
        if (nextParts.canvas) continue;  // a nested canvas is a root of its own
        collect(next, nextParts, nextParts.rect ? nextParts.rect->layoutIn(layout) : layout, above);
    }
}

void Canvas::onEnable() {
    enabledAt_ = ++enables_;
    auto& canvases = enabledCanvases();
    canvases.erase(std::remove(canvases.begin(), canvases.end(), this), canvases.end());
    canvases.push_back(this);
    RectTransform::markLayoutChanged();
}

void Canvas::onDisable() {
    auto& canvases = enabledCanvases();
    canvases.erase(std::remove(canvases.begin(), canvases.end(), this), canvases.end());
    RectTransform::markLayoutChanged();
}

}  // namespace engine

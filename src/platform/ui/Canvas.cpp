#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/scene/GameObject.hpp"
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
    return snapshot().laid.draws;
}

const std::vector<HitTarget>& Canvas::hitTargets() const {
    return snapshot().laid.hits;
}

const std::vector<Rect>& Canvas::hitBounds() const {
    return snapshot().laid.hitBounds;
}

void Canvas::rectMoved(std::uint64_t layoutGeneration, std::uint32_t node) {
    Snapshot& s = snapshot_;
    if (layoutGeneration != s.generation || s.overflowed) return;
    if (s.moved.size() >= s.laid.nodes.size()) {
        s.overflowed = true;
        s.moved.clear();
        return;
    }
    s.moved.push_back(node);
}

const Canvas::Snapshot& Canvas::snapshot() const {
    const std::uint64_t version = RectTransform::layoutVersion();
    if (snapshot_.version == version) return snapshot_;
    const std::uint64_t structure = RectTransform::structureVersion();
    if (snapshot_.structure != structure || !layOutMoved()) layOutAll();
    snapshot_.version = version;
    snapshot_.structure = structure;
    return snapshot_;
}

namespace {

// The next place of a list: appended while it is being built, the entry already there when a part is
// written over; past the end of the part, a spare whose contents nobody reads (the walk has failed).
template <class T>
T& placeIn(std::vector<T>& list, std::uint32_t& next, std::uint32_t end, bool& fits) {
    if (next >= end) {
        fits = false;
        ++next;
        static T spare;
        return spare;
    }
    if (next == list.size()) list.emplace_back();
    return list[next++];
}

}  // namespace

Canvas::Node& Canvas::Writer::nextNode() {
    return placeIn(laid.nodes, node, nodeEnd, fits);
}

DrawItem& Canvas::Writer::nextDraw() {
    return placeIn(laid.draws, draw, drawEnd, fits);
}

std::pair<HitTarget&, Rect&> Canvas::Writer::nextHit() {
    std::uint32_t boundsAt = hit;
    HitTarget& target = placeIn(laid.hits, hit, hitEnd, fits);
    return {target, placeIn(laid.hitBounds, boundsAt, hitEnd, fits)};
}

void Canvas::layOutAll() const {
    Snapshot& s = snapshot_;
    ++s.generation;
    s.moved.clear();
    s.overflowed = false;
    // Emptied, not freed: the next full layout needs about as much room.
    Laid& laid = s.laid;
    laid.draws.clear();
    laid.hits.clear();
    laid.hitBounds.clear();
    laid.nodes.clear();
    Writer out{laid};
    if (isActiveAndEnabled())
        collect(gameObject(), uiComponentsOf(gameObject()), rootLayout(), {1.0f, true, std::nullopt}, out);
}

bool Canvas::layOutMoved() const {
    Snapshot& s = snapshot_;
    if (s.overflowed) return false;
    Laid& whole = s.laid;
    std::vector<std::uint32_t>& moved = s.moved;
    // Parents first, so a part laid out again under a moved parent starts from the parent's new layout.
    if (moved.size() > 1) {
        std::sort(moved.begin(), moved.end());
        moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    }
    for (const std::uint32_t index : moved) {
        if (index >= whole.nodes.size()) return false;
        if (shiftMoved(index)) continue;
        const Node node = whole.nodes[index];  // a copy: the walk writes over it
        const auto [drawEnd, hitEnd] = endsOf(node);
        Writer out{whole, index, node.draws, node.hits, node.end, drawEnd, hitEnd};
        collect(*node.object, uiComponentsOf(*node.object), node.outer, node.above, out);
        // Written over in part: the full layout that follows writes everything again.
        if (!out.filled()) return false;
    }
    moved.clear();
    return true;
}

std::pair<std::uint32_t, std::uint32_t> Canvas::endsOf(const Node& node) const {
    const Laid& whole = snapshot_.laid;
    if (node.end >= whole.nodes.size())
        return {static_cast<std::uint32_t>(whole.draws.size()),
                static_cast<std::uint32_t>(whole.hits.size())};
    return {whole.nodes[node.end].draws, whole.nodes[node.end].hits};
}

// What an animation mostly does: move a rectangle with the same size, turn and scale. Everything in its
// part then moves by the same screen offset, which is added where it lies. Not for parts cut to a mask,
// whose clip does not move with them. The offsets add up over many moves without a full layout, each
// within a rounding step of the exact place.
bool Canvas::shiftMoved(std::uint32_t index) const {
    Laid& whole = snapshot_.laid;
    Node& node = whole.nodes[index];
    const UiComponents& parts = uiComponentsOf(*node.object);
    if (!parts.rect || parts.canvas || node.clipped) return false;
    const RectLayout now = parts.rect->layoutIn(node.outer);
    const Affine2& was = node.own.toScreen;
    const Affine2& is = now.toScreen;
    if (!(now.rect == node.own.rect) || is.a != was.a || is.b != was.b || is.c != was.c || is.d != was.d)
        return false;
    const Vec2 by{is.tx - was.tx, is.ty - was.ty};
    auto shift = [by](Affine2& map) {
        map.tx += by.x;
        map.ty += by.y;
    };
    node.own = now;
    for (std::uint32_t i = index + 1; i < node.end; ++i) {
        shift(whole.nodes[i].outer.toScreen);
        shift(whole.nodes[i].own.toScreen);
    }
    const auto [drawEnd, hitEnd] = endsOf(node);
    for (std::uint32_t i = node.draws; i < drawEnd; ++i)
        for (Vec2& corner : whole.draws[i].corners)
            corner = corner + by;
    for (std::uint32_t i = node.hits; i < hitEnd; ++i) {
        whole.hitBounds[i].x += by.x;
        whole.hitBounds[i].y += by.y;
        // The map back from the screen first takes the offset off.
        Affine2& back = whole.hits[i].fromScreen;
        if (!whole.hits[i].exact) back = back * Affine2::translation(-by);
    }
    return true;
}

bool Canvas::collect(const GameObject& object, const UiComponents& parts, const RectLayout& outer,
                     Inherited above, Writer& out) const {
    const std::uint32_t index = out.node;
    // Entries are filled field by field where they lie: one built on the stack and copied over stalls
    // on wide loads of narrow stores, and this runs for every rectangle of a layout.
    {
        Node& node = out.nextNode();
        node.object = &object;
        node.outer = outer;
        node.above.alpha = above.alpha;
        node.above.blocksRaycasts = above.blocksRaycasts;
        node.above.clip = above.clip;
        node.draws = out.draw;
        node.hits = out.hit;
    }
    // The canvas's own rectangle is the screen, whatever its values say.
    const bool root = parts.canvas != nullptr;
    if (parts.rect && !root) parts.rect->placedIn(*this, snapshot_.generation, index);
    const RectLayout layout = parts.rect && !root ? parts.rect->layoutIn(outer) : outer;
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
            if (above.alpha > 0.0f) {
                DrawItem& draw = out.nextDraw();
                draw.graphic = graphic;
                draw.corners = corners;
                draw.size = layout.rect.size();
                draw.groupAlpha = above.alpha;
                draw.clip = above.clip;
            }
            if (!graphic->raycastTarget() || !above.blocksRaycasts) continue;
            auto [hit, bounds] = out.nextHit();
            hit.graphic = graphic;
            hit.localRect = layout.rect;
            // Unrotated targets are tested on their bounds alone and need no inverse.
            hit.exact = toScreen.axisAligned();
            hit.fromScreen = hit.exact ? Affine2{} : *toScreen.inverse();
            // Cut to the masks: bounds and clip both must hold the point, exact or not.
            bounds = boundsOf(corners);
            if (above.clip) bounds = intersectionOf(bounds, *above.clip);
        }
    }
    bool clipped = above.clip.has_value();
    for (const Transform* child : object.transform().children()) {
        const GameObject& next = child->gameObject();
        if (!next.activeInHierarchy()) continue;
        const UiComponents& nextParts = uiComponentsOf(next);
        if (nextParts.canvas) continue;  // a nested canvas is a root of its own
        clipped = collect(next, nextParts, layout, above, out) || clipped;
    }
    // Past the part's end the node was a spare: the walk has failed, and a full layout follows.
    if (index < out.nodeEnd) {
        Node& node = out.laid.nodes[index];
        node.own = layout;
        node.end = out.node;
        node.clipped = clipped;
    }
    return clipped;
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

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/scene/Component.hpp"
#include "platform/ui/Rect.hpp"

namespace engine {

class Canvas;

// Screen coordinates everywhere in the UI: pixels, origin at the bottom-left corner of the screen, y up.

// Where a UI rectangle is: its own rectangle around its pivot, in its own units (canvas units, before
// its scale), and the map from those units to screen pixels.
struct RectLayout {
    Rect rect;
    Affine2 toScreen;
};

// The 2D placement of a UI object, beside its Transform (which supplies the hierarchy only). The parent
// rectangle is the nearest ancestor's RectTransform; an ancestor without one passes its parent's
// rectangle through; a canvas object is the full screen in canvas units.
//
// Size = (anchorMax - anchorMin) x parent size + sizeDelta. The pivot sits at anchoredPosition from the
// anchors' reference point (the anchors' rectangle interpolated by the pivot). Rotation (degrees,
// counter-clockwise positive) and scale act about the pivot.
class RectTransform : public Component {
  public:
    // A new object with a RectTransform, under the given parent (local values kept, not the world pose).
    static RectTransform& create(std::string name, Transform* parent = nullptr);

    Vec2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vec2 anchor) { assign(anchorMin_, anchor); }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vec2 anchor) { assign(anchorMax_, anchor); }
    void setAnchors(Vec2 min, Vec2 max) {
        setAnchorMin(min);
        setAnchorMax(max);
    }
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 pivot) { assign(pivot_, pivot); }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(Vec2 position) { assign(anchoredPosition_, position); }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 size) { assign(sizeDelta_, size); }
    float localRotationZ() const { return localRotationZ_; }
    void setLocalRotationZ(float degrees) { assign(localRotationZ_, degrees); }
    Vec2 localScale() const { return localScale_; }
    void setLocalScale(Vec2 scale) { assign(localScale_, scale); }

    // Layout from the parent chain as it is now.
    RectLayout layout() const;
    // This rectangle's layout inside a given parent layout.
    RectLayout layoutIn(const RectLayout& parent) const;
    // The map from this rectangle's units to its parent's units.
    Affine2 toParent(const Rect& parentRect) const;

    // Own rectangle around the pivot, in canvas units.
    Rect rect() const { return layout().rect; }
    // Screen corners in the order bottom-left, top-left, top-right, bottom-right (before rotation).
    std::array<Vec2, 4> screenCorners() const;
    // Smallest screen rectangle holding the corners, in pixels.
    Rect screenRect() const;
    // The pivot on screen.
    Vec2 screenPosition() const;
    // A screen point in this rectangle's units, around its pivot; none when the scale is zero.
    std::optional<Vec2> screenToLocal(Vec2 screen) const;
    bool containsScreenPoint(Vec2 screen) const;
    // The canvas this rectangle is laid out in, none outside every canvas.
    Canvas* canvas() const;

    // Anything that shows, hides or restacks UI calls this; cached screen layouts rebuild on the next
    // query. Re-parenting and sibling order count too (the transforms keep their own count of those).
    static void markLayoutChanged() {
        ++layoutVersion_;
        ++structureVersion_;
    }
    // Changes with every change to the UI, a single rectangle's placement included.
    static std::uint64_t layoutVersion() { return layoutVersion_ + Transform::hierarchyVersion(); }
    // Changes with the changes markLayoutChanged stands for, not with a rectangle's placement: a canvas
    // lays out again only the rectangles that moved.
    static std::uint64_t structureVersion() { return structureVersion_ + Transform::hierarchyVersion(); }

    // Canvas side: where the canvas's last full layout put this rectangle.
    void placedIn(const Canvas& canvas, std::uint64_t layoutGeneration, std::uint32_t node) const;

    void onEnable() override { markLayoutChanged(); }
    void onDisable() override { markLayoutChanged(); }

  private:
    template <class T>
    void assign(T& field, T value) {
        if (field == value) return;
        field = value;
        placementChanged();
    }
    void placementChanged();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100.0f, 100.0f};
    float localRotationZ_ = 0.0f;
    Vec2 localScale_{1.0f, 1.0f};
    mutable Ref<Canvas> placedIn_;
    mutable std::uint64_t placedAt_ = 0;
    mutable std::uint32_t node_ = 0;

    inline static std::uint64_t layoutVersion_ = 1;
    inline static std::uint64_t structureVersion_ = 1;
};

namespace detail {
constexpr Vec2 timesEach(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace detail

// Inline, as layouts run them for every rectangle: out of line, their results come back through memory.
inline Affine2 RectTransform::toParent(const Rect& parentRect) const {
    const Vec2 low = parentRect.min() + detail::timesEach(anchorMin_, parentRect.size());
    const Vec2 high = parentRect.min() + detail::timesEach(anchorMax_, parentRect.size());
    const Vec2 reference = low + detail::timesEach(high - low, pivot_);
    return Affine2::translation(reference + anchoredPosition_) * Affine2::rotation(localRotationZ_) *
           Affine2::scaling(localScale_);
}

inline RectLayout RectTransform::layoutIn(const RectLayout& parent) const {
    const Vec2 size = detail::timesEach(anchorMax_ - anchorMin_, parent.rect.size()) + sizeDelta_;
    const Vec2 lower = -detail::timesEach(pivot_, size);
    return {{lower.x, lower.y, size.x, size.y}, parent.toScreen * toParent(parent.rect)};
}

// The layout of an object: its RectTransform's, a canvas's root layout, or its parent's passed through.
RectLayout layoutOf(const GameObject& object);
// The layout an object is placed in: its parent's, or the screen in pixels for a root.
RectLayout parentLayoutOf(const GameObject& object);

}  // namespace engine

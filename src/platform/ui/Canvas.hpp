#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/ui/RectTransform.hpp"

namespace engine {

class Graphic;
struct UiComponents;

// A visible graphic as the renderer draws it: screen corners (bottom-left, top-left, top-right,
// bottom-right), its rectangle's size in its own units, the alpha of the canvas groups above it (the
// graphic's own colour comes on top) and the screen rectangle its masks clip it to, if any.
struct DrawItem {
    Graphic* graphic;
    std::array<Vec2, 4> corners;
    Vec2 size;
    float groupAlpha;
    std::optional<Rect> clip;
};

// A graphic that takes pointer input: its screen bounds cut to its masks (exact for unrotated ones) and,
// for the rest, the map from the screen to its own units for the exact test.
struct HitTarget {
    Graphic* graphic;
    Rect localRect;
    Affine2 fromScreen;
    bool exact;  // the bounds are the shape: no rotation
};

// The root of a UI tree, laid out on the screen. Scales with the screen size against a reference
// resolution, matching width (0) or height (1) or a blend of both on a log scale. Nested canvases are
// roots of their own.
//
// Draw order: canvases by sort order, lowest first (equal orders: the one enabled later on top); within a
// canvas the hierarchy depth first, a parent before its children and later siblings over earlier ones.
// Pointer input goes the opposite way: the topmost graphic wins.
class Canvas : public Component {
  public:
    static constexpr Vec2 kDefaultScreenSize{1280.0f, 720.0f};

    // A new object with a Canvas, a RectTransform and a GraphicRaycaster.
    static Canvas& create(std::string name, int sortOrder = 0);

    // The screen the UI is laid out on, in pixels (the window sets it; one for the whole process).
    static Vec2 screenSize() { return screenSize_; }
    static void setScreenSize(Vec2 pixels);

    Vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(Vec2 resolution);
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void setMatchWidthOrHeight(float match);
    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order);

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The whole screen in canvas units, pivot at its centre.
    RectLayout rootLayout() const;

    // Enabled canvases in draw order (lowest sort order first).
    static std::vector<Canvas*> canvasesInDrawOrder();
    // Whether this canvas draws over the other one.
    bool drawsOver(const Canvas& other) const {
        return sortOrder_ != other.sortOrder_ ? sortOrder_ > other.sortOrder_ : enabledAt_ > other.enabledAt_;
    }
    // Visible graphics of this canvas in draw order: active and enabled, under no canvas group with
    // alpha 0. Valid until the UI changes.
    const std::vector<DrawItem>& graphicsInDrawOrder() const;
    // Graphics that take pointer input, in draw order: raycast targets under no group that lets
    // pointers through. Valid until the UI changes.
    const std::vector<HitTarget>& hitTargets() const;
    const std::vector<Rect>& hitBounds() const;

    // A rectangle placed by the full layout of that generation moved or resized: its part of the tree is
    // laid out again on the next query.
    void rectMoved(std::uint64_t layoutGeneration, std::uint32_t node);

    Canvas() = default;
    Canvas(const Canvas& other);

    void onEnable() override;
    void onDisable() override;

  private:
    // What an object takes from the objects above it.
    struct Inherited {
        float alpha;
        bool blocksRaycasts;
        std::optional<Rect> clip;
    };
    // An object the layout visited, in visiting order, with what it was laid out from and where its
    // part of the tree starts in the lists; its part ends where the node at end starts.
    struct Node {
        const GameObject* object;
        RectLayout outer;  // the layout it is placed in
        RectLayout own;    // where it placed itself: the layout its children are placed in
        Inherited above;
        std::uint32_t draws;
        std::uint32_t hits;
        std::uint32_t end;
        bool clipped;  // something in its part is cut to a mask
    };
    // The lists of a layout.
    struct Laid {
        std::vector<DrawItem> draws;
        std::vector<HitTarget> hits;
        std::vector<Rect> hitBounds;  // beside the targets, so the hit scan reads one tight array
        std::vector<Node> nodes;
    };
    // Where a layout walk writes: at the ends of lists being built, or over a moved part of the last
    // layout, in place, up to where the part ends (beyond it the part no longer fits).
    struct Writer {
        Laid& laid;
        std::uint32_t node = 0, draw = 0, hit = 0;  // the next places
        std::uint32_t nodeEnd = UINT32_MAX, drawEnd = UINT32_MAX, hitEnd = UINT32_MAX;
        bool fits = true;

        Node& nextNode();
        DrawItem& nextDraw();
        // The target and its bounds, at one place of their two lists.
        std::pair<HitTarget&, Rect&> nextHit();
        // Whether the part filled its place exactly.
        bool filled() const { return fits && node == nodeEnd && draw == drawEnd && hit == hitEnd; }
    };
    struct Snapshot {
        std::uint64_t version = 0;
        std::uint64_t structure = 0;
        std::uint64_t generation = 0;  // full layouts so far
        Laid laid;
        std::vector<std::uint32_t> moved;  // nodes whose rectangles changed since
        bool overflowed = false;           // too many moves: a full layout is cheaper
    };

    const Snapshot& snapshot() const;
    void layOutAll() const;
    // False when a moved part no longer fills its place (something appeared or vanished).
    bool layOutMoved() const;
    // Where the part of a node ends in the draws and the hits.
    std::pair<std::uint32_t, std::uint32_t> endsOf(const Node& node) const;
    // False, changing nothing, unless the part only slid across the screen.
    bool shiftMoved(std::uint32_t index) const;
    // Parts stay valid through the walk: they only change when an object's components do. True when
    // something in the part is cut to a mask.
    bool collect(const GameObject& object, const UiComponents& parts, const RectLayout& outer,
                 Inherited above, Writer& out) const;

    Vec2 referenceResolution_{1920.0f, 1080.0f};
    float matchWidthOrHeight_ = 0.0f;
    int sortOrder_ = 0;
    std::uint64_t enabledAt_ = 0;  // breaks sort-order ties: the canvas enabled later is on top
    mutable Snapshot snapshot_;

    inline static Vec2 screenSize_ = kDefaultScreenSize;
    inline static std::uint64_t enables_ = 0;
};

}  // namespace engine

/*
 * Checks, without drawing, how an image of a given size is cut into patches, each pairing a part
 * of the rectangle with a part of the sprite. A test makes an image, asks ImagePatches::of() for
 * its patches, reduces them to one row and one column with spans(), and compares those with
 * expected fractions through expectSpans(). Sliced, simple and filled images are covered, and the
 * last test checks how a sprite's borders are corrected when it is made.
 */
#include "platform/render/ImagePatches.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Image.hpp"
#include "platform/ui/Rect.hpp"
#include "support/EngineFixture.hpp"

namespace engine {
namespace {

// One patch along an axis: where it starts and ends in the rectangle and in the sprite.
struct Span {
    // All four are fractions from 0 to 1. A 25-unit corner on a 700-unit panel ends at 25 / 700 in
    // the rectangle, but at 25 / 128 in a 128-pixel sprite.
    float localMin, localMax, uvMin, uvMax;
};

// The spans of the bottom row across (axis 0) or of the left column up (axis 1).
std::vector<Span> spans(const ImagePatches& patches, int axis) {
    std::vector<Span> out;
    // The first patch has to be the lower-left one: its position on the other axis picks the row
    // or column. The match is exact, so patches of one row must carry the identical value, and
    // they are returned in their stored order, unsorted. With no patches the result is empty.
    const float first = patches.count ? valueOn(patches.parts[0].localMin, 1 - axis) : 0.0f;
    for (const ImagePatch& p : patches)
        if (valueOn(p.localMin, 1 - axis) == first)
            out.push_back({valueOn(p.localMin, axis), valueOn(p.localMax, axis), valueOn(p.uvMin, axis),
                           valueOn(p.uvMax, axis)});
    return out;
}

void expectSpans(const std::vector<Span>& actual, const std::vector<Span>& expected,
                 const std::string& what) {
    // A wrong count leaves this helper before the loop can index past the shorter list. The
    // calling test goes on with its next check.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].localMin, expected[i].localMin, 1e-5f) << what << " span " << i;
        EXPECT_NEAR(actual[i].localMax, expected[i].localMax, 1e-5f) << what << " span " << i;
        EXPECT_NEAR(actual[i].uvMin, expected[i].uvMin, 1e-5f) << what << " span " << i;
        EXPECT_NEAR(actual[i].uvMax, expected[i].uvMax, 1e-5f) << what << " span " << i;
    }
}

class Patches : public testing_support::EngineFixture {
  protected:
    Image& image(SpriteHandle sprite) {
        return GameObject::create("Panel").addComponent<Image>(std::move(sprite));
    }
    static SpriteHandle panel(SpriteBorder border, float pixelsPerUnit = 1.0f) {
        // Works on a copy of the made sprite, so pixelsPerUnit can be set before it is handed out
        // as a SpriteHandle.
        auto sprite = std::make_shared<Sprite>(*Sprite::make("Panel", 128, 128, {}, border));
        sprite->pixelsPerUnit = pixelsPerUnit;
        return sprite;
    }
};

constexpr float kEdge = 25.0f / 128.0f;  // the border in the sprite
constexpr SpriteBorder kRound{25, 25, 25, 25};

TEST_F(Patches, SlicedCornersKeepTheirSizeInUnitsAndShrinkAlikeWhenTheyWouldMeet) {
    struct Case {
        const char* what;
        SpriteBorder border;
        float pixelsPerUnit;
        Vec2 size;
        int count;
        std::vector<Span> across;
        std::vector<Span> up;
    };
    // Corner size in units is the border divided by pixelsPerUnit: 25 becomes 12.5 at two pixels a
    // unit. Where two borders do not fit, both shrink by the same factor: 10 and 30 on a width of
    // 20 become 5 and 15, so the cut is at 0.25. The sprite side keeps its full borders, 10 / 128
    // and 98 / 128, so the corner picture is scaled and not cropped.
    const Case cases[] = {
        {"a wide panel",
         kRound,
         1.0f,
         {700, 100},
         9,
         {{0, 25 / 700.0f, 0, kEdge},
          {25 / 700.0f, 675 / 700.0f, kEdge, 1 - kEdge},
          {675 / 700.0f, 1, 1 - kEdge, 1}},
         {{0, 0.25f, 0, kEdge}, {0.25f, 0.75f, kEdge, 1 - kEdge}, {0.75f, 1, 1 - kEdge, 1}}},
        {"two sprite pixels a unit: corners half as large",
         kRound,
         2.0f,
         {700, 100},
         9,
         {{0, 12.5f / 700, 0, kEdge},
          {12.5f / 700, 687.5f / 700, kEdge, 1 - kEdge},
          {687.5f / 700, 1, 1 - kEdge, 1}},
         {{0, 0.125f, 0, kEdge}, {0.125f, 0.875f, kEdge, 1 - kEdge}, {0.875f, 1, 1 - kEdge, 1}}},
        {"smaller than both borders: only the corners, shrunk",
         kRound,
         1.0f,
         {30, 20},
         4,
         {{0, 0.5f, 0, kEdge}, {0.5f, 1, 1 - kEdge, 1}},
         {{0, 0.5f, 0, kEdge}, {0.5f, 1, 1 - kEdge, 1}}},
        {"uneven borders shrink in their proportion",
         {10, 0, 30, 0},
         1.0f,
         {20, 50},
         2,
         {{0, 0.25f, 0, 10 / 128.0f}, {0.25f, 1, 98 / 128.0f, 1}},
         {{0, 1, 0, 1}}},
        {"no border: stretched whole", {}, 1.0f, {700, 100}, 1, {{0, 1, 0, 1}}, {{0, 1, 0, 1}}},
    };
    for (const Case& c : cases) {
        const ImagePatches patches = ImagePatches::of(image(panel(c.border, c.pixelsPerUnit)), c.size);
        // The total is checked apart from the spans, which see one row and one column and would
        // miss a patch lacking elsewhere in the grid.
        EXPECT_EQ(patches.count, c.count) << c.what;
        expectSpans(spans(patches, 0), c.across, std::string(c.what) + ", across");
        expectSpans(spans(patches, 1), c.up, std::string(c.what) + ", up");
    }
}

TEST_F(Patches, ASimpleImageStretchesABorderedSpriteWhole) {
    Image& simple = image(panel(kRound));
    // The sprite still has borders; the type alone makes them be ignored, leaving a single patch
    // over everything.
    simple.setType(Image::Type::Simple);
    const ImagePatches patches = ImagePatches::of(simple, {700, 100});
    ASSERT_EQ(patches.count, 1);
    expectSpans(spans(patches, 0), {{0, 1, 0, 1}}, "across");
    expectSpans(spans(patches, 1), {{0, 1, 0, 1}}, "up");
}

TEST_F(Patches, AHorizontalFillCutsThePatchesWithTheSpriteFollowing) {
    Image& bar = image(panel(kRound));
    bar.setFillMethod(FillMethod::Horizontal);
    // Half of 700 is 350, in the middle column. That column is cut there, at the sprite's own
    // middle, and the right column goes, leaving two columns of three patches.
    bar.setFillAmount(0.5f);
    ImagePatches patches = ImagePatches::of(bar, {700, 100});
    EXPECT_EQ(patches.count, 6);
    expectSpans(spans(patches, 0), {{0, 25 / 700.0f, 0, kEdge}, {25 / 700.0f, 0.5f, kEdge, 0.5f}},
                "from the left");

    bar.setFillOrigin(FillOrigin::Right);
    // 2% of 700 is 14 units, so the fill starts at 686, while the right corner starts at 675. One
    // column of three patches is left, and its sprite part starts 11/25 of the way into the
    // border.
    bar.setFillAmount(0.02f);  // inside the right corner
    patches = ImagePatches::of(bar, {700, 100});
    EXPECT_EQ(patches.count, 3);
    const float cut = 1 - kEdge + kEdge * (11.0f / 25.0f);  // 686 of 700 is 11 units into the corner
    expectSpans(spans(patches, 0), {{0.98f, 1, cut, 1}}, "from the right");

    // A radial fill is the backend's: every patch stays.
    bar.setFillMethod(FillMethod::Radial360);
    bar.setFillAmount(0.3f);
    EXPECT_EQ(ImagePatches::of(bar, {700, 100}).count, 9);
}

TEST_F(Patches, BordersThatDoNotFitTheSpriteAreFixedWithALogLine) {
    // Has to exist before the sprite is made, since the messages are logged during that call.
    log::Capture capture;
    const SpriteHandle sprite = Sprite::make("Badge", 40, 20, {}, {-3, 15, 60, 15});
    // Left -3 is raised to 0. Bottom and top, 15 each on a height of 20, shrink to 10 each, and
    // left plus right, 0 and 60 on a width of 40, shrink to 0 and 40.
    EXPECT_EQ(sprite->border, (SpriteBorder{0, 10, 40, 10}));
    EXPECT_TRUE(capture.contains("sprite 'Badge': border left -3"));
    EXPECT_TRUE(capture.contains("sprite 'Badge': border bottom + top"));
    EXPECT_TRUE(capture.contains("sprite 'Badge': border left + right"));
}

}  // namespace
}  // namespace engine

/*
 * Pins down how anchors, pivot, size, scale and rotation turn into screen pixels, by comparing
 * computed rectangles and corners with values worked out by hand. The canvas sets the pixels per
 * unit from the screen size and match factor; each child is then placed within its parent's
 * rectangle, and turns and scales carry down the chain. The first two tests use a 1920 x 1080
 * reference, where units and pixels can differ; the last uses one unit per pixel, so the geometry
 * stands alone.
 */
#include <gtest/gtest.h>

#include "platform/ui/UiFixture.hpp"

namespace engine {
namespace {

using testing_support::UiFixture;
using Layout = UiFixture;

void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

void expectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

TEST_F(Layout, CanvasScalesWithTheScreenByTheMatchFactor) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    // At 1280 x 720 the width and height ratios are both 2/3, so the match factor makes no
    // difference; 2560 x 1080 gives 4/3 and 1, which tells them apart. Halfway on a log scale is
    // sqrt(4/3), about 1.155, where a plain average would give 1.167.
    const Case cases[] = {
        {{1280, 720}, 0.0f, 1280.0f / 1920.0f},
        {{1280, 720}, 1.0f, 720.0f / 1080.0f},
        {{2560, 1080}, 0.0f, 2560.0f / 1920.0f},
        {{2560, 1080}, 1.0f, 1.0f},
        {{2560, 1080}, 0.5f, std::sqrt(2560.0f / 1920.0f)},  // blended on a log scale
    };
    Canvas& canvas = Canvas::create("Canvas");
    // One canvas serves all the cases, so its scale must follow changes of screen size and match
    // factor made after its creation.
    for (const Case& c : cases) {
        Canvas::setScreenSize(c.screen);
        canvas.setMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
        const Rect whole = canvas.getComponent<RectTransform>()->screenRect();
        expectRect(whole, {0, 0, c.screen.x, c.screen.y});
    }
}

TEST_F(Layout, AnchorsPivotAndSizeGiveTheRectangleInCanvasUnitsAndPixels) {
    Canvas& canvas = Canvas::create("Canvas");  // 1920 x 1080 reference on 1280 x 720: 2/3 pixel per unit
    RectTransform& panel = RectTransform::create("Panel", &canvas.transform());
    panel.setAnchors({0, 0}, {0, 0});
    panel.setPivot({0, 0});
    panel.setAnchoredPosition({30, 60});
    panel.setSizeDelta({300, 150});
    // rect() is measured from the pivot in canvas units, so its origin is 0 here; screenRect()
    // adds position and scale: 30 * 2/3 = 20 and 300 * 2/3 = 200.
    expectRect(panel.rect(), {0, 0, 300, 150});
    expectRect(panel.screenRect(), {20, 40, 200, 100});

    // Stretched with a 15-unit margin, pivot in the middle.
    RectTransform& inner = RectTransform::create("Inner", &panel.transform());
    inner.setAnchors({0, 0}, {1, 1});
    // Between stretched anchors the size delta is added to the parent's size: 300 - 30 = 270 wide,
    // which the central pivot splits into 135 on either side.
    inner.setSizeDelta({-30, -30});
    expectRect(inner.rect(), {-135, -60, 270, 120});
    expectRect(inner.screenRect(), {30, 50, 180, 80});
    expectNear(inner.screenPosition(), {120, 90}, "pivot of the stretched child");

    // Anchored at the canvas centre by its top-right corner.
    RectTransform& corner = RectTransform::create("Corner", &canvas.transform());
    corner.setPivot({1, 1});
    corner.setSizeDelta({150, 75});
    // The canvas centre is pixel (640, 360) and the box measures 100 x 50 pixels, so it reaches
    // left and down to (540, 310).
    expectRect(corner.screenRect(), {540, 310, 100, 50});

    // An object without a RectTransform passes its parent's rectangle through.
    GameObject& group = GameObject::create("Group");
    group.transform().setParent(&panel.transform(), false);
    RectTransform& nested = RectTransform::create("Nested", &group.transform());
    nested.setAnchors({1, 1}, {1, 1});
    nested.setPivot({1, 1});
    nested.setSizeDelta({30, 30});
    // The panel's top-right corner is at pixel (220, 140), and 30 units make 20 pixels.
    expectRect(nested.screenRect(), {200, 120, 20, 20});
    EXPECT_EQ(nested.canvas(), &canvas);
}

TEST_F(Layout, ScaleAndRotationActAboutThePivotDownTheChain) {
    Canvas& canvas = pixelCanvas("Canvas");
    RectTransform& wheel = RectTransform::create("Wheel", &canvas.transform());
    wheel.setSizeDelta({200, 100});  // centred on (640, 360)
    wheel.setLocalRotationZ(90.0f);
    // Corners start at the bottom left, with the top right at index 2. Relative to the centre,
    // (-100, -50) turns to (50, -100), which gives (690, 260).
    const auto corners = wheel.screenCorners();
    expectNear(corners[0], {690, 260}, "bottom-left corner turned a quarter counter-clockwise");
    expectNear(corners[2], {590, 460}, "top-right corner");
    expectRect(wheel.screenRect(), {590, 260, 100, 200});
    EXPECT_TRUE(wheel.containsScreenPoint({640, 440}));
    EXPECT_FALSE(wheel.containsScreenPoint({720, 360})) << "inside the unrotated rectangle only";

    wheel.setLocalRotationZ(45.0f);
    // Turned back into the wheel's own frame, 95 to the right becomes about (67, -67), past the
    // half height of 50, while the bounds reach out to 106.
    EXPECT_FALSE(wheel.containsScreenPoint({735, 360})) << "inside the bounds, outside the turned shape";
    EXPECT_TRUE(wheel.containsScreenPoint({690, 400}));

    // A scaled, turned parent carries its child: the child's offset turns and grows with it.
    wheel.setLocalRotationZ(90.0f);
    wheel.setLocalScale({2, 2});
    RectTransform& knob = RectTransform::create("Knob", &wheel.transform());
    knob.setSizeDelta({10, 10});
    knob.setAnchoredPosition({50, 0});
    expectNear(knob.screenPosition(), {640, 460}, "child 50 units right of a doubled, quarter-turned parent");
    expectRect(knob.screenRect(), {630, 450, 20, 20});

    // Scale about a corner pivot grows away from it.
    RectTransform& bar = box("Bar", canvas, {100, 100, 50, 20});
    bar.setLocalScale({3, 1});
    expectRect(bar.screenRect(), {100, 100, 150, 20});

    bar.setLocalScale({0, 1});
    EXPECT_FALSE(bar.containsScreenPoint({100, 110})) << "a zero scale covers nothing";
    // A zero scale cannot be inverted, so there is no local point to return and callers must
    // expect an empty result.
    EXPECT_FALSE(bar.screenToLocal({100, 110}).has_value());
}

}  // namespace
}  // namespace engine

/*
 * Checks that a mask cuts pointer hits down to its own rectangle for the objects beneath it in the
 * hierarchy, while a point it rejects can still reach whatever lies behind. The tests lay out
 * boxes on a canvas with one unit per pixel, then ask the event system what is under a point, tap
 * there, or request a click from code. Taps come back as journal lines or button callbacks, so
 * delivery is covered as well as the hit test.
 */
#include "platform/ui/RectMask.hpp"

#include <gtest/gtest.h>

#include "platform/log/Log.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/UiFixture.hpp"

namespace engine {
namespace {

using testing_support::UiFixture;
using Masks = UiFixture;

// The view shows x 100..300 and the inner mask covers 220..320, so Deep can be hit only where the
// two overlap, at x 220..300.
TEST_F(Masks, PointersOutsideAMaskPassByWhatItClips) {
    Canvas& canvas = pixelCanvas("Canvas");
    GameObject& back = target("Back", canvas, {0, 0, 600, 400});
    RectTransform& view = box("View", canvas, {100, 100, 200, 100});
    RectMask& mask = view.gameObject().addComponent<RectMask>();
    GameObject& entry = target("Entry", view, {150, 20, 100, 60});  // screen x 250..350: half outside
    RectTransform& inner = box("Inner", view, {120, 0, 100, 100});  // screen x 220..320
    inner.gameObject().addComponent<RectMask>();
    GameObject& deep = target("Deep", inner, {-50, 10, 200, 20});  // screen x 170..370, y 110..130

    struct Case {
        Vec2 at;
        GameObject* hit;
        const char* what;
    };
    // Back lies under every one of these points, so a hit that a mask rejects must fall through to
    // it rather than give null.
    const Case cases[] = {
        {{270, 150}, &entry, "the shown part of the entry"},
        {{320, 150}, &back, "the entry's part outside the view"},
        {{300, 150}, &back, "on the view's right edge, which is outside"},
        {{250, 120}, &deep, "inside both masks"},
        {{210, 120}, &back, "inside the outer mask only"},
        {{310, 120}, &back, "inside the inner mask only"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(events->objectUnderPointer(c.at), c.hit) << c.what;

    tap({320, 150});
    EXPECT_EQ(journal, (std::vector<std::string>{"Back:down", "Back:up", "Back:click"}));

    // With the outer mask off, Entry can be hit out to x 350, while Deep is still limited by the
    // inner mask, to x 320.
    mask.setEnabled(false);
    EXPECT_EQ(events->objectUnderPointer({320, 150}), &entry) << "a disabled mask clips nothing";
    EXPECT_EQ(events->objectUnderPointer({310, 120}), &deep) << "the inner mask still does";
}

TEST_F(Masks, ATurnedGraphicIsCutToTheMaskToo) {
    Canvas& canvas = pixelCanvas("Canvas");
    RectTransform& view = box("View", canvas, {100, 100, 200, 200});
    view.gameObject().addComponent<RectMask>();
    GameObject& diamond = target("Diamond", view, {150, 50, 100, 100});
    RectTransform& turned = *diamond.getComponent<RectTransform>();
    // box() leaves the pivot at the lower-left corner. With it in the middle, the anchored
    // position places the centre and the turn spins about it.
    turned.setPivot({0.5f, 0.5f});
    turned.setAnchoredPosition({200, 100});  // centred on the view's right edge, at screen (300, 200)
    turned.setLocalRotationZ(45.0f);
    EXPECT_EQ(events->objectUnderPointer({280, 200}), &diamond);
    EXPECT_EQ(events->objectUnderPointer({320, 200}), nullptr) << "in the diamond, outside the view";
    // The diamond's half diagonal is about 70.7, and this point is 40 + 40 = 80 from the centre
    // counted along the axes, so it misses, though the unturned square would contain it.
    EXPECT_EQ(events->objectUnderPointer({260, 240}), nullptr) << "in the view, outside the diamond";
}

// A horizontal list built at run time in a masked viewport, as the garage's item list is.
TEST_F(Masks, AListEntryScrolledOutOfViewNeitherTakesTapsNorScriptedClicks) {
    Canvas& canvas = pixelCanvas("Canvas");
    RectTransform& list = box("List", canvas, {100, 100, 200, 100});
    ScrollRect& scroll = list.gameObject().addComponent<ScrollRect>();
    RectTransform& viewport = RectTransform::create("Viewport", &list.transform());
    viewport.setAnchors({0, 0}, {1, 1});
    viewport.setSizeDelta({0, 0});
    viewport.gameObject().addComponent<Image>();
    viewport.gameObject().addComponent<RectMask>();
    RectTransform& content = RectTransform::create("Content", &viewport.transform());
    content.setAnchors({0, 0}, {0, 1});
    content.setPivot({0, 0.5f});
    // The content hangs on the left edge and stretches vertically, so 550 is its full width: five
    // entries at a pitch of 110. The view is 200 wide, which leaves 350 to scroll.
    content.setSizeDelta({550, 0});
    scroll.setViewport(&viewport);
    scroll.setContent(&content);
    scroll.setVertical(false);
    std::vector<int> clicked;
    std::vector<GameObject*> entries;
    for (int i = 0; i < 5; ++i) {
        GameObject& entry = box("Entry" + std::to_string(i), content, {i * 110.0f, 0, 100, 100}).gameObject();
        entry.addComponent<Image>();
        entry.addComponent<Button>().onClick.addListener([&clicked, i] { clicked.push_back(i); });
        entries.push_back(&entry);
    }
    scroll.setHorizontalNormalizedPosition(1.0f);  // the content moves 350 left: entry 3 spans 80..180
    frames(1);

    tap({90, 150});  // where entry 3 lies, just left of the view
    tap({120, 150});
    tap({250, 150});  // entry 4, at 190..290
    EXPECT_EQ(clicked, (std::vector<int>{3, 4}));

    log::Capture capture;
    // Entry 0 now spans -250..-150, wholly out of view, so a click from code is refused and adds
    // nothing to the clicked list.
    EXPECT_FALSE(events->click(*entries[0]));
    EXPECT_TRUE(capture.contains("click on 'Entry0' refused"));
    EXPECT_TRUE(events->click(*entries[4]));
    EXPECT_EQ(clicked, (std::vector<int>{3, 4, 4}));
}

}  // namespace
}  // namespace engine

/*
 * Checks what graphics hand to the renderer: which part of an image is filled, which graphics a
 * canvas lists and in what order, and how text and sprites treat bad input. The fill tests use
 * bare images without a scene, while the draw-order test builds two canvases and reads their
 * lists. Text and sprites repair or drop broken data and log a message naming the object, which
 * the tests read through a log capture. The last test covers the event type behind the controls'
 * listeners, whose list may change while it runs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Event.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiFixture.hpp"

namespace engine {
namespace {

using testing_support::UiFixture;
using Graphics = UiFixture;

TEST(ImageFill, AmountIsClampedToZeroToOne) {
    // NaN has no place in the range and would survive a clamp made of comparisons, so it is pinned
    // to 0, an empty fill.
    const std::pair<float, float> cases[] = {{-0.5f, 0.0f}, {0.25f, 0.25f}, {1.7f, 1.0f}, {NAN, 0.0f}};
    Image image;
    for (auto [given, kept] : cases) {
        image.setFillAmount(given);
        EXPECT_EQ(image.fillAmount(), kept) << given;
    }
}

TEST(ImageFill, CoversThePartNamedByMethodOriginAndDirection) {
    // The point is given as fractions of the image, from (0, 0) at the lower left to (1, 1) at the
    // upper right.
    struct Case {
        FillMethod method;
        FillOrigin origin;
        bool clockwise;
        float amount;
        Vec2 point;
        bool covered;
    };
    // Each boundary is tried from both sides. An amount of 0.3 from the left reaches x 0.3, so 0.2
    // is covered and 0.4 is not; from the right it starts at 0.7. An amount of 0 leaves even the
    // starting edge bare, while the method None ignores the amount. Half a turn clockwise from the
    // top covers the right half.
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, true, 0.3f, {0.2f, 0.5f}, true},
        {FillMethod::Horizontal, FillOrigin::Left, true, 0.3f, {0.4f, 0.5f}, false},
        {FillMethod::Horizontal, FillOrigin::Right, true, 0.3f, {0.8f, 0.5f}, true},
        {FillMethod::Horizontal, FillOrigin::Right, true, 0.3f, {0.6f, 0.5f}, false},
        {FillMethod::Horizontal, FillOrigin::Left, true, 0.0f, {0.0f, 0.5f}, false},
        // From the bottom, clockwise on screen, a quarter covers the lower-left quarter.
        {FillMethod::Radial360, FillOrigin::Bottom, true, 0.25f, {0.3f, 0.3f}, true},
        {FillMethod::Radial360, FillOrigin::Bottom, true, 0.25f, {0.7f, 0.3f}, false},
        {FillMethod::Radial360, FillOrigin::Bottom, false, 0.25f, {0.7f, 0.3f}, true},
        {FillMethod::Radial360, FillOrigin::Top, true, 0.5f, {0.8f, 0.5f}, true},
        {FillMethod::Radial360, FillOrigin::Top, true, 0.5f, {0.2f, 0.5f}, false},
        {FillMethod::Radial360, FillOrigin::Top, true, 1.0f, {0.2f, 0.5f}, true},
        {FillMethod::None, FillOrigin::Left, true, 0.0f, {0.9f, 0.9f}, true},
    };
    for (const Case& c : cases) {
        // A new image for each case keeps settings from carrying over.
        Image image;
        image.setFillMethod(c.method);
        image.setFillOrigin(c.origin);
        image.setFillClockwise(c.clockwise);
        image.setFillAmount(c.amount);
        EXPECT_EQ(image.fillCovers(c.point), c.covered)
            << static_cast<int>(c.method) << " origin " << static_cast<int>(c.origin) << " amount "
            << c.amount << " at " << c.point.x << "," << c.point.y;
    }
}

// Hud is made first but has the higher sort order, so it must come after Menu. The panel's
// children then test each reason for leaving a graphic out of the list.
TEST_F(Graphics, DrawOrderIsSortOrderThenHierarchyWithLaterSiblingsOnTop) {
    Canvas& hud = pixelCanvas("Hud", 1);
    Canvas& menu = pixelCanvas("Menu", 0);
    RectTransform& panel = box("Panel", hud, {0, 0, 400, 400});
    panel.gameObject().addComponent<Image>();
    box("Icon", panel, {0, 0, 50, 50}).gameObject().addComponent<Image>();
    box("Label", panel, {0, 0, 50, 50}).gameObject().addComponent<Text>("Go");
    box("Hidden", panel, {0, 0, 50, 50}).gameObject().addComponent<Image>().gameObject().setActive(false);
    box("Off", panel, {0, 0, 50, 50}).gameObject().addComponent<Image>().setEnabled(false);
    RectTransform& faded = box("Faded", hud, {0, 0, 50, 50});
    // A group alpha of 0 drops everything beneath it from the draw list, so "UnderFaded" is
    // missing from the names below.
    faded.gameObject().addComponent<CanvasGroup>().setAlpha(0.0f);
    box("UnderFaded", faded, {0, 0, 10, 10}).gameObject().addComponent<Image>();
    RectTransform& half = box("Half", hud, {0, 0, 50, 50});
    half.gameObject().addComponent<CanvasGroup>().setAlpha(0.5f);
    RectTransform& quarter = box("Quarter", half, {0, 0, 10, 10});
    // Group alphas multiply down the tree: 0.5 * 0.5 = 0.25 for the image on this object.
    quarter.gameObject().addComponent<CanvasGroup>().setAlpha(0.5f);
    quarter.gameObject().addComponent<Image>();
    box("Background", menu, {0, 0, 1280, 720}).gameObject().addComponent<Image>();

    EXPECT_EQ(Canvas::canvasesInDrawOrder(), (std::vector<Canvas*>{&menu, &hud}));
    std::vector<std::string> names;
    for (const DrawItem& item : hud.graphicsInDrawOrder())
        names.push_back(item.graphic->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Panel", "Icon", "Label", "Quarter"}));
    EXPECT_FLOAT_EQ(hud.graphicsInDrawOrder().back().groupAlpha, 0.25f);
    // Corner 2 is the upper-right one, opposite the origin of this panel.
    EXPECT_EQ(hud.graphicsInDrawOrder().front().corners[2], (Vec2{400, 400}));

    // Child 1 is the label. As first sibling it is drawn before the icon, but still after the
    // panel, since parents come before their children.
    panel.transform().child(1)->setSiblingIndex(0);
    frames(1);
    EXPECT_EQ(hud.graphicsInDrawOrder()[1].graphic->name(), "Label");
}

TEST_F(Graphics, TextKeepsUtf8AndRepairsBrokenBytes) {
    GameObject& object = GameObject::create("Title");
    Text& text = object.addComponent<Text>();
    text.setText("Işık ğüşöç İ");
    EXPECT_EQ(text.text(), "Işık ğüşöç İ");

    log::Capture capture;
    // The first bad byte opens a two-byte sequence, but "(" cannot continue it, so that byte alone
    // is replaced and "(" survives. The surrogate's three bytes are replaced one by one, which
    // makes three marks and not one.
    text.setText("ok\xC3(\xED\xA0\x80!");  // a cut sequence and an encoded surrogate
    EXPECT_EQ(text.text(), "ok\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!");
    EXPECT_TRUE(capture.contains("text 'Title'"));

    // A size of 0 is raised to 1, the smallest size kept.
    text.setFontSize(0);
    EXPECT_EQ(text.fontSize(), 1);
}

TEST_F(Graphics, SpriteDropsPixelsThatDoNotFitItsSize) {
    log::Capture capture;
    // A 4 by 4 sprite needs 4 * 4 * 4 = 64 bytes at four per pixel, and 10 are given. The handle
    // is still valid, so callers get a sprite without pixels and not a null.
    const SpriteHandle bad = Sprite::make("Ring", 4, 4, std::vector<std::uint8_t>(10, 255));
    EXPECT_TRUE(bad->pixels.empty());
    EXPECT_TRUE(capture.contains("sprite 'Ring'"));
    // 2 * 1 * 4 = 8 bytes fit exactly and are kept.
    const SpriteHandle good = Sprite::make("Dot", 2, 1, std::vector<std::uint8_t>(8, 255));
    EXPECT_EQ(good->pixels.size(), 8u);
}

TEST(UiEvent, ListenersRemovedOrAddedDuringAnInvokeWaitForTheNextOne) {
    // Short lists and long ones are held differently while they run.
    for (int extra : {0, 4}) {
        // Names the list length in a failure: 0 extra makes three listeners and 4 make seven.
        SCOPED_TRACE(extra);
        Event<int> changed;
        std::vector<std::string> calls;
        changed.addListener([&](int v) { calls.push_back("first " + std::to_string(v)); });
        changed.addListener([&](int v) {
            calls.push_back("rebind " + std::to_string(v));
            // Removal counts at once: the listeners further down are skipped in this same invoke,
            // so no "removed" entry appears. The one added next has to wait, so its first entry is
            // "new 2" and not "new 1".
            changed.removeAllListeners();
            changed.addListener([&](int w) { calls.push_back("new " + std::to_string(w)); });
        });
        changed.addListener([&](int v) { calls.push_back("removed " + std::to_string(v)); });
        for (int i = 0; i < extra; ++i)
            changed.addListener([&](int) { calls.push_back("removed too"); });

        changed.invoke(1);
        changed.invoke(2);
        EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "rebind 1", "new 2"}));

        Event<int> copy = changed;
        // Emptying the copy would silence the original too if both shared one list.
        copy.removeAllListeners();
        changed.invoke(3);
        EXPECT_EQ(calls.back(), "new 3") << "a copy has its own list";
    }
}

}  // namespace
}  // namespace engine

/*
 * Checks the list of drawable items gathered from the canvases: their order, final colour, size
 * and clip rectangle, and which graphics are dropped. Tests build a small interface, call
 * collect() and find items by the address of the graphic behind them. A collected frame does not
 * follow later changes, so it is collected again after one. The last test goes through the null
 * renderer to see how many draws such a list needs.
 */
#include "platform/render/UiFrame.hpp"

#include <gtest/gtest.h>

#include "platform/render/NullRenderer.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiFixture.hpp"

namespace {

using namespace engine;

class UiFrameTest : public testing_support::UiFixture {
  protected:
    static Image& image(Component& parent, SpriteHandle sprite, Color color = Color::white(),
                        Rect at = {0, 0, 10, 10}) {
        return box("Image", parent, at).gameObject().addComponent<Image>(std::move(sprite), color);
    }

    // An item points to either an image or a text, so both are tried. Null means the graphic was
    // left out of the frame.
    static const UiItem* itemOf(const UiFrame& frame, const Graphic& graphic) {
        for (const UiItem& item : frame.items)
            if (item.image == &graphic || item.text == &graphic) return &item;
        return nullptr;
    }
};

TEST_F(UiFrameTest, CanvasesComeInSortOrderWithGroupAlphaOnTheColour) {
    Canvas& top = pixelCanvas("Top", 3);
    // Made second but sorted first, so the order of creation can't pass for the sort order.
    Canvas& bottom = pixelCanvas("Bottom", 1);
    top.gameObject().addComponent<CanvasGroup>().setAlpha(0.5f);
    Image& over = image(top, nullptr, {1, 0, 0, 0.8f});
    Image& under = image(bottom, nullptr);
    UiFrame frame = UiFrame::collect();
    ASSERT_EQ(frame.items.size(), 2u);
    EXPECT_EQ(frame.items[0].image, &under);
    EXPECT_EQ(frame.items[1].image, &over);
    // The image's 0.8 times the group's 0.5; the group leaves red as it was.
    EXPECT_FLOAT_EQ(frame.items[1].color.a, 0.4f);
    EXPECT_FLOAT_EQ(frame.items[1].color.r, 1.0f);
    EXPECT_EQ(frame.screenSize, Canvas::kDefaultScreenSize);
}

TEST_F(UiFrameTest, GraphicsThatShowNothingAreLeftOut) {
    Canvas& canvas = pixelCanvas("Canvas");
    // Each of the next graphics is invisible for its own reason: no opacity, nothing filled, no
    // text. Only the label with "ok" may remain.
    image(canvas, nullptr, {1, 1, 1, 0});
    Image& empty = image(canvas, nullptr);
    empty.setFillMethod(FillMethod::Radial360);
    empty.setFillAmount(0.0f);
    box("Blank", canvas, {0, 0, 10, 10}).gameObject().addComponent<Text>("");
    Text& shown = box("Label", canvas, {0, 0, 10, 10}).gameObject().addComponent<Text>("ok");
    UiFrame frame = UiFrame::collect();
    ASSERT_EQ(frame.items.size(), 1u);
    EXPECT_EQ(frame.items[0].text, &shown);
}

TEST_F(UiFrameTest, MaskedGraphicsCarryTheOverlapOfTheirMasksAndHiddenOnesAreLeftOut) {
    Canvas& canvas = pixelCanvas("Canvas");
    // On screen this covers 100..300 by 100..200. Children are placed from its corner, so the
    // straddling image spans 250..350 across and is cut at 300, while the outside one starts at
    // 310 and is dropped.
    RectTransform& view = box("View", canvas, {100, 100, 200, 100});
    view.gameObject().addComponent<RectMask>();
    // Sits on the same object as the mask and is clipped by it too, to its own rectangle.
    Image& frame = view.gameObject().addComponent<Image>();
    Image& straddling = image(view, nullptr, Color::white(), {150, 20, 100, 60});
    Image& outside = image(view, nullptr, Color::white(), {210, 0, 50, 50});
    Text& label = box("Label", view, {-20, 0, 60, 20}).gameObject().addComponent<Text>("ok");
    RectTransform& inner = box("Inner", view, {120, -30, 100, 100});  // screen 220..320 x 70..170
    inner.gameObject().addComponent<RectMask>();
    Image& deep = image(inner, nullptr, Color::white(), {0, 0, 100, 100});
    Image& free = image(canvas, nullptr, Color::white(), {400, 400, 10, 10});

    UiFrame collected = UiFrame::collect();
    const Rect viewRect{100, 100, 200, 100};
    struct Case {
        const Graphic* graphic;
        std::optional<Rect> clip;
    };
    // The deep image is under two masks: 220..320 by 70..170 cut by the view leaves 220..300 by
    // 100..170, so 80 by 70.
    const Case cases[] = {
        {&frame, viewRect},    {&straddling, viewRect}, {&label, viewRect}, {&deep, Rect{220, 100, 80, 70}},
        {&free, std::nullopt},
    };
    for (const Case& c : cases) {
        const UiItem* item = itemOf(collected, *c.graphic);
        ASSERT_NE(item, nullptr) << c.graphic->name();
        EXPECT_EQ(item->clip, c.clip) << c.graphic->name();
    }
    EXPECT_EQ(itemOf(collected, outside), nullptr) << "wholly outside its mask";
    EXPECT_EQ(collected.items.size(), 5u);
    // The clip goes along beside the item; its size stays whole, so the picture is cut and not
    // squeezed.
    EXPECT_EQ(itemOf(collected, straddling)->size, (Vec2{100, 60}));

    // With the outer mask off, its children lose their clip and the outside image returns, while
    // the deep one keeps the inner mask's full rectangle.
    view.gameObject().getComponent<RectMask>()->setEnabled(false);
    collected = UiFrame::collect();
    EXPECT_EQ(itemOf(collected, straddling)->clip, std::nullopt);
    ASSERT_NE(itemOf(collected, outside), nullptr);
    EXPECT_EQ(itemOf(collected, outside)->clip, std::nullopt);
    EXPECT_EQ(itemOf(collected, deep)->clip, (Rect{220, 70, 100, 100}));
}

TEST_F(UiFrameTest, TheNullRendererCountsGraphicsAndTheDrawsBatchingWouldTake) {
    NullRenderer renderer;
    Canvas& canvas = pixelCanvas("Canvas");
    SpriteHandle dot = Sprite::make("Dot", 1, 1, {255, 255, 255, 255});
    SpriteHandle blank = Sprite::make("Blank", 0, 0);
    image(canvas, dot);
    image(canvas, dot);  // same sprite: joins the draw before
    image(canvas, nullptr);
    box("Label", canvas, {0, 0, 10, 10}).gameObject().addComponent<Text>("a");
    image(canvas, blank);  // no picture: drawn plain, with the label
    // Uses the first draw's sprite but can't join it: the order of drawing must hold, and other
    // graphics lie between. That makes three draws: two dots, then the plain image, label and
    // blank, then this dot.
    image(canvas, dot);
    frames(1);
    renderer.render();
    EXPECT_EQ(renderer.stats().uiGraphics, 6);
    EXPECT_EQ(renderer.stats().uiDrawCalls, 3);
}

}  // namespace

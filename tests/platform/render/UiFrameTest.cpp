#include "platform/render/UiFrame.hpp"

#include <gtest/gtest.h>

#include "platform/render/NullRenderer.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiFixture.hpp"

namespace {

using namespace engine;

class UiFrameTest : public testing_support::UiFixture {
  protected:
    static Image& image(Component& parent, SpriteHandle sprite, Color color = Color::white()) {
        return box("Image", parent, {0, 0, 10, 10})
            .gameObject()
            .addComponent<Image>(std::move(sprite), color);
    }
};

TEST_F(UiFrameTest, CanvasesComeInSortOrderWithGroupAlphaOnTheColour) {
    Canvas& top = pixelCanvas("Top", 3);
    Canvas& bottom = pixelCanvas("Bottom", 1);
    top.gameObject().addComponent<CanvasGroup>().setAlpha(0.5f);
    Image& over = image(top, nullptr, {1, 0, 0, 0.8f});
    Image& under = image(bottom, nullptr);
    UiFrame frame = UiFrame::collect();
    ASSERT_EQ(frame.items.size(), 2u);
    EXPECT_EQ(frame.items[0].image, &under);
    EXPECT_EQ(frame.items[1].image, &over);
    EXPECT_FLOAT_EQ(frame.items[1].color.a, 0.4f);
    EXPECT_FLOAT_EQ(frame.items[1].color.r, 1.0f);
    EXPECT_EQ(frame.screenSize, Canvas::kDefaultScreenSize);
}

TEST_F(UiFrameTest, GraphicsThatShowNothingAreLeftOut) {
    Canvas& canvas = pixelCanvas("Canvas");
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
    image(canvas, dot);
    frames(1);
    renderer.render();
    EXPECT_EQ(renderer.stats().uiGraphics, 6);
    EXPECT_EQ(renderer.stats().uiDrawCalls, 3);
}

}  // namespace

/*
 * Runs the engine's frame loop through a display opened without a window. Attaching the display
 * makes each frame render and passes its size on to Screen and Canvas, while hooks already set on
 * the engine keep being called.
 */
#include "platform/window/Display.hpp"

#include <gtest/gtest.h>

#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/Canvas.hpp"
#include "support/EngineFixture.hpp"

namespace {

using namespace engine;

class HeadlessDisplay : public testing_support::EngineFixture {
  protected:
    // The canvas size is static and outlives the test, so it is put back for whichever test runs
    // next.
    ~HeadlessDisplay() override { Canvas::setScreenSize(Canvas::kDefaultScreenSize); }

    std::unique_ptr<Display> open(int width, int height) {
        DisplaySettings settings;
        settings.width = width;
        settings.height = height;
        settings.headless = true;
        std::string error;
        auto display = Display::open(settings, error);
        // ASSERT_TRUE cannot be used here, since it returns void from a function that must return
        // a value.
        EXPECT_TRUE(display) << error;
        return display;
    }
};

TEST_F(HeadlessDisplay, RendersEveryFrameAndGivesTheScreenItsSize) {
    auto display = open(640, 360);
    display->attach(engine);
    GameObject::create("Camera").addComponent<Camera>().clearColor = {0, 1, 0, 1};
    frames(2);
    EXPECT_EQ(display->renderer().name(), "null");
    EXPECT_EQ(display->renderer().stats().views, 1);
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 360);
    EXPECT_EQ(Canvas::screenSize(), (Vec2{640, 360}));
    EXPECT_EQ(Screen::capture().pixel(0, 0), (Color{0, 1, 0, 1}));
}

TEST_F(HeadlessDisplay, KeepsTheEnginesOwnHooksAndGivesThemBackWhenItGoes) {
    int polls = 0, renders = 0;
    engine.pollInput = [&] { ++polls; };
    engine.render = [&] { ++renders; };
    {
        // The display dies at the end of this block: three frames run with it and two after, so
        // each hook must count 3 + 2 = 5.
        auto display = open(320, 200);
        display->attach(engine);
        frames(3);
    }
    frames(2);
    EXPECT_EQ(polls, 5);
    EXPECT_EQ(renders, 5);
}

}  // namespace

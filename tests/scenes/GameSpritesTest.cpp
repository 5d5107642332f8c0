#include "scenes/GameSprites.hpp"

#include <gtest/gtest.h>

#include "platform/log/Log.hpp"

namespace scenes {
namespace {

double coverage(const engine::SpriteHandle& sprite) {
    double alpha = 0;
    for (std::size_t i = 3; i < sprite->pixels.size(); i += 4)
        alpha += sprite->pixels[i] / 255.0;
    return alpha / (static_cast<double>(sprite->width) * sprite->height);
}

TEST(GameSprites, EveryPictureIsPaintedOnceAndShowsSomething) {
    for (const engine::SpriteHandle* sprite :
         {&GameSprites::circle(), &GameSprites::ring(), &GameSprites::roundedPanel(),
          &GameSprites::steeringWheel(), &GameSprites::pedal(), &GameSprites::gaugeFace(),
          &GameSprites::needle()}) {
        ASSERT_TRUE(*sprite);
        EXPECT_EQ((*sprite)->pixels.size(),
                  static_cast<std::size_t>((*sprite)->width) * (*sprite)->height * 4);
        EXPECT_GT(coverage(*sprite), 0.05) << (*sprite)->name;
        EXPECT_LT(coverage(*sprite), 1.0) << (*sprite)->name;
    }
    EXPECT_EQ(GameSprites::circle().get(), GameSprites::circle().get()) << "shared, painted once";
}

// Sliced, the edges stretch along themselves and the centre both ways: none of them may hold any of
// the round, or stretching would show it.
TEST(GameSprites, TheRoundedPanelsBorderHoldsAllOfItsRound) {
    const engine::Sprite& panel = *GameSprites::roundedPanel();
    const engine::SpriteBorder& b = panel.border;
    ASSERT_TRUE(b.any());
    const int left = static_cast<int>(b.left), right = panel.width - static_cast<int>(b.right);
    const int bottom = static_cast<int>(b.bottom), top = panel.height - static_cast<int>(b.top);
    auto alpha = [&](int x, int y) {
        return panel.pixels[(static_cast<std::size_t>(y) * panel.width + x) * 4 + 3];
    };
    int uneven = 0;
    for (int y = 0; y < panel.height; ++y)
        for (int x = left; x < right; ++x)
            uneven += alpha(x, y) != alpha(left, y) ? 1 : 0;  // rows across the bottom, centre and top
    for (int x = 0; x < panel.width; ++x)
        for (int y = bottom; y < top; ++y)
            uneven += alpha(x, y) != alpha(x, bottom) ? 1 : 0;  // columns up the left, centre and right
    EXPECT_EQ(uneven, 0);
    EXPECT_EQ(alpha(panel.width / 2, panel.height / 2), 255);
}

TEST(GameSprites, IconsByNameAndAnUnknownOneFallsBackToTheCircle) {
    for (const char* name :
         {"ArrowLeft", "ArrowRight", "Pause", "Play", "Home", "Restart", "Camera", "HandBrake"}) {
        const engine::SpriteHandle& icon = GameSprites::icon(name);
        EXPECT_EQ(icon->name, name);
        EXPECT_GT(coverage(icon), 0.05) << name;
    }
    engine::log::Capture log;
    EXPECT_EQ(GameSprites::icon("Rocket").get(), GameSprites::circle().get());
    EXPECT_TRUE(log.contains("Rocket"));
}

}  // namespace
}  // namespace scenes

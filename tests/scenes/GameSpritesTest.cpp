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

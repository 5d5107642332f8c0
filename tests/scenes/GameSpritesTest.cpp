/*
 * Reads the raw pixels of the painted screen pictures and judges them by numbers, without drawing
 * anything. The measures rest on one layout: four bytes to a pixel, with the opacity in the
 * fourth, so the loops over opacity start at index 3 and step by 4. Coverage tells whether a
 * picture shows something, and difference tells two icons of a category apart. The garage test
 * takes its icon names from the shipped content, so an item added there is checked without a
 * change here. A log capture around a lookup shows whether the name was known or fell back to the
 * circle.
 */
#include "scenes/GameSprites.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/log/Log.hpp"

namespace scenes {
namespace {

// Mean opacity from 0 to 1: a 2x2 picture with two opaque pixels and two clear ones gives 2 / 4 =
// 0.5.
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
        // A fully opaque rectangle gives exactly 1.0, so a value below it proves that some of the
        // picture is see-through.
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
    // Left and bottom are the first column and row of the centre, right and top the first ones
    // past it. A panel 64 wide with borders of 20 has centre columns 20 to 43.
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
    // A blank panel would pass the evenness count too, so the centre must also be opaque.
    EXPECT_EQ(alpha(panel.width / 2, panel.height / 2), 255);
}

TEST(GameSprites, IconsByNameAndAnUnknownOneFallsBackToTheCircle) {
    for (const char* name :
         {"ArrowLeft", "ArrowRight", "Pause", "Play", "Home", "Restart", "Camera", "HandBrake"}) {
        const engine::SpriteHandle& icon = GameSprites::icon(name);
        EXPECT_EQ(icon->name, name);
        EXPECT_GT(coverage(icon), 0.05) << name;
    }
    // The capture must exist before the unknown name is asked for, or the warning would be missed.
    engine::log::Capture log;
    EXPECT_EQ(GameSprites::icon("Rocket").get(), GameSprites::circle().get());
    EXPECT_TRUE(log.contains("Rocket"));
}

// Every picture an item of the shipped garage names, by category (the list key of the content).
std::map<std::string, std::set<std::string>> garageImages() {
    // A file that cannot be opened makes the parse throw, so the test fails instead of passing on
    // no images.
    std::ifstream file(std::string(REDLINE_SOURCE_RESOURCES) + "/content/garage.json");
    const nlohmann::json content = nlohmann::json::parse(file);
    std::map<std::string, std::set<std::string>> images;
    for (const auto& car : content.at("cars"))
        for (const auto& [category, items] : car.items())
            if (items.is_array())
                for (const auto& item : items)
                    if (item.contains("image")) images[category].insert(item.at("image").get<std::string>());
    return images;
}

// Share of pixels whose coverage differs clearly between two pictures of one size.
double difference(const engine::SpriteHandle& a, const engine::SpriteHandle& b) {
    int differing = 0;
    // Both pictures must have the same size, as b is read at a's indices. Opacities of 255 and 127
    // differ by 128 and do not count; 255 and 126 do.
    for (std::size_t i = 3; i < a->pixels.size(); i += 4)
        differing += std::abs(a->pixels[i] - b->pixels[i]) > 128 ? 1 : 0;
    return differing / (static_cast<double>(a->width) * a->height);
}

TEST(GameSprites, EveryItemPictureOfTheShippedGarageIsAWhiteIconOfItsOwn) {
    const auto images = garageImages();
    ASSERT_GE(images.size(), 7u) << "spoilers, roofs, rims, engines, handlings, brakes, suspensions";
    for (const auto& [category, names] : images) {
        std::vector<engine::SpriteHandle> icons;
        for (const std::string& name : names) {
            engine::log::Capture log;
            icons.push_back(GameSprites::icon(name));
            EXPECT_EQ(icons.back()->name, name);
            // The message is built only on failure, when there is at least one line for front() to
            // return.
            EXPECT_TRUE(log.lines().empty()) << name << " fell back: " << log.lines().front();
            EXPECT_GT(coverage(icons.back()), 0.05) << name;
            // Clear pixels are skipped, since their colour never shows.
            for (std::size_t i = 0; i + 3 < icons.back()->pixels.size(); i += 4)
                if (icons.back()->pixels[i + 3] > 0) {
                    ASSERT_EQ(icons.back()->pixels[i], 255) << name << " is white, to take the image colour";
                    ASSERT_EQ(icons.back()->pixels[i + 2], 255) << name;
                }
        }
        // Each pair is compared once, within its category only. In a 128x128 picture, 0.015 means
        // at least 246 of the 16384 pixels must differ.
        for (std::size_t i = 0; i < icons.size(); ++i)
            for (std::size_t j = i + 1; j < icons.size(); ++j)
                EXPECT_GT(difference(icons[i], icons[j]), 0.015)
                    << category << ": " << icons[i]->name << " and " << icons[j]->name << " look alike";
    }
}

TEST(GameSprites, TheCarSilhouetteIsAWideWhiteCarToTint) {
    engine::log::Capture log;
    const engine::SpriteHandle& car = GameSprites::icon("CarSilhouette");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(car->name, "CarSilhouette");
    EXPECT_GT(car->width, car->height) << "a side view";
    EXPECT_GT(coverage(car), 0.2);
}

}  // namespace
}  // namespace scenes

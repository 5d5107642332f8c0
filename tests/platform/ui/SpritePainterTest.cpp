/*
 * Draws shapes into small pixel buffers and reads single pixels back, to fix where paint lands,
 * how edges fade and how layers mix. The last test also turns the pixels into a sprite and checks
 * the stored bytes. Pixel centres lie at half coordinates, and y grows upwards.
 */
#include "platform/ui/SpritePainter.hpp"

#include <gtest/gtest.h>

#include <array>

namespace engine {
namespace {

TEST(SpritePainter, ShapesAreSolidInsideClearOutsideAndSoftAtTheEdge) {
    SpritePainter p(64, 64);
    p.fillCircle({32, 32}, 20.25f, Color::white());
    EXPECT_FLOAT_EQ(p.pixel(32, 32).a, 1.0f);
    EXPECT_FLOAT_EQ(p.pixel(2, 2).a, 0.0f);
    // The centre (52.5, 32.5) is about 20.51 from the middle against a radius of 20.25, so
    // coverage is partial but below half.
    float edge = p.pixel(52, 32).a;  // the pixel centre sits a quarter pixel outside the rim
    EXPECT_GT(edge, 0.0f);
    EXPECT_LT(edge, 0.5f);
    EXPECT_FLOAT_EQ(p.pixel(53, 32).a, 0.0f);
}

TEST(SpritePainter, RingsArcsAndCutOutsLeaveTheirHolesClear) {
    SpritePainter ring(64, 64);
    ring.fillRing({32, 32}, 30, 20, Color::white());
    EXPECT_FLOAT_EQ(ring.pixel(32, 32).a, 0.0f);
    EXPECT_FLOAT_EQ(ring.pixel(32, 57).a, 1.0f);

    SpritePainter arc(64, 64);
    arc.strokeArc({32, 32}, 25, 6, 0.0f, 180.0f, Color::white());  // the upper half
    EXPECT_FLOAT_EQ(arc.pixel(32, 57).a, 1.0f);
    // This pixel is 24.5 from the centre, within the stroke's width, so only the angle range keeps
    // it clear.
    EXPECT_FLOAT_EQ(arc.pixel(32, 7).a, 0.0f);

    SpritePainter cut(64, 64);
    cut.fillCircle({32, 32}, 30, Color::white());
    cut.eraseCircle({32, 32}, 10);
    EXPECT_FLOAT_EQ(cut.pixel(32, 32).a, 0.0f);
    EXPECT_FLOAT_EQ(cut.pixel(32, 50).a, 1.0f);
}

TEST(SpritePainter, PolygonsFollowTheirCornersConcaveOnesToo) {
    SpritePainter p(64, 64);
    // An L: the notch at the upper right stays clear.
    std::array<Vec2, 6> l{Vec2{4, 4}, Vec2{60, 4}, Vec2{60, 24}, Vec2{24, 24}, Vec2{24, 60}, Vec2{4, 60}};
    p.fillPolygon(l, Color::white());
    EXPECT_FLOAT_EQ(p.pixel(10, 50).a, 1.0f);
    EXPECT_FLOAT_EQ(p.pixel(50, 10).a, 1.0f);
    EXPECT_FLOAT_EQ(p.pixel(45, 45).a, 0.0f);
}

TEST(SpritePainter, LayersBlendOverWhatIsThereAndBecomeSpriteBytes) {
    SpritePainter p(8, 4);
    p.fillRoundedRect({0, 0}, {8, 4}, 0, Color::white());
    p.fillRoundedRect({0, 0}, {8, 4}, 0, Color{1, 0, 0, 0.5f});
    // Half-opaque red over white gives green 0.5 * 0 + 0.5 * 1 = 0.5, while alpha stays 0.5 + 0.5
    // * 1 = 1.
    Color mixed = p.pixel(4, 2);
    EXPECT_FLOAT_EQ(mixed.a, 1.0f);
    EXPECT_NEAR(mixed.g, 0.5f, 1e-5);
    EXPECT_NEAR(mixed.r, 1.0f, 1e-5);
    SpriteHandle sprite = p.toSprite("mix");
    ASSERT_EQ(sprite->pixels.size(), 8u * 4u * 4u);
    // With four bytes per pixel, offset 1 is the green of pixel (4, 2); 0.5 * 255 = 127.5 is
    // rounded up, not cut off.
    EXPECT_EQ(sprite->pixels[(2 * 8 + 4) * 4 + 1], 128);
    EXPECT_EQ(sprite->width, 8);
}

}  // namespace
}  // namespace engine

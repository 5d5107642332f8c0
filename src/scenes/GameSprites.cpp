#include "scenes/GameSprites.hpp"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/ui/SpritePainter.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::SpriteHandle;
using engine::SpritePainter;
using engine::Vec2;

constexpr Color kWhite = Color::white();
constexpr Color kDark{0.13f, 0.14f, 0.16f, 1.0f};
constexpr Color kRubber{0.2f, 0.21f, 0.23f, 1.0f};
constexpr Color kRed{0.9f, 0.2f, 0.15f, 1.0f};
constexpr Color kSteel{0.62f, 0.65f, 0.7f, 1.0f};

Vec2 polar(Vec2 center, float radius, float degrees) {
    float a = degrees * engine::kDeg2Rad;
    return {center.x + radius * std::cos(a), center.y + radius * std::sin(a)};
}

SpriteHandle paintCircle() {
    SpritePainter p(128, 128);
    p.fillCircle({64, 64}, 62, kWhite);
    return p.toSprite("Circle");
}

SpriteHandle paintRing() {
    SpritePainter p(128, 128);
    p.fillRing({64, 64}, 62, 50, kWhite);
    return p.toSprite("Ring");
}

// Sliced: the border takes in the margin and the round, so corners stay round on any panel.
SpriteHandle paintRoundedPanel(const char* name, Color color) {
    constexpr float kMargin = 1.0f, kRadius = 24.0f, kBorder = kMargin + kRadius;
    SpritePainter p(128, 128);
    p.fillRoundedRect({kMargin, kMargin}, {128 - kMargin, 128 - kMargin}, kRadius, color);
    return p.toSprite(name, {kBorder, kBorder, kBorder, kBorder});
}

// Clear in the middle, darkening towards the edges: the menu shades the screen around the car.
SpriteHandle paintVignette() {
    SpritePainter p(256, 256);
    const Vec2 c{128, 128};
    constexpr float kClearRadius = 70.0f, kEdge = 182.0f, kStep = 3.0f;
    for (float r = kClearRadius; r < kEdge; r += kStep) {
        const float t = (r - kClearRadius) / (kEdge - kClearRadius);
        p.fillRing(c, r + kStep, r, {1, 1, 1, t * t * (3.0f - 2.0f * t)});
    }
    return p.toSprite("Vignette");
}

SpriteHandle paintTick() {
    SpritePainter p(128, 128);
    p.fillCircle({64, 64}, 62, {0.16f, 0.62f, 0.3f, 1.0f});
    p.strokeLine({32, 66}, {56, 40}, 14, kWhite);
    p.strokeLine({56, 40}, {98, 90}, 14, kWhite);
    return p.toSprite("Tick");
}

SpriteHandle paintSteeringWheel() {
    SpritePainter p(256, 256);
    Vec2 c{128, 128};
    p.fillRing(c, 124, 100, kRubber);
    p.fillCircle(c, 34, kDark);
    for (float angle : {180.0f, 0.0f, 270.0f})
        p.strokeLine(polar(c, 30, angle), polar(c, 106, angle), 26, kDark);
    p.strokeLine(polar(c, 104, 90.0f), polar(c, 122, 90.0f), 10, kRed);  // the top mark shows the turn
    p.fillCircle(c, 14, kSteel);
    return p.toSprite("SteeringWheel");
}

SpriteHandle paintPedal() {
    SpritePainter p(128, 192);
    p.fillRoundedRect({4, 4}, {124, 188}, 22, kDark);
    for (int row = 0; row < 6; ++row) {
        float y = 32.0f + row * 26.0f;
        p.strokeLine({26, y}, {102, y}, 8, kSteel);
    }
    return p.toSprite("Pedal");
}

SpriteHandle paintGaugeFace() {
    SpritePainter p(256, 256);
    Vec2 c{128, 128};
    p.fillCircle(c, 126, kDark);
    p.fillRing(c, 126, 118, kSteel);
    // Ticks from 225 degrees (lower left) clockwise to -45 (lower right).
    for (int tick = 0; tick <= 20; ++tick) {
        float angle = 225.0f - tick * 13.5f;
        bool major = tick % 5 == 0;
        p.strokeLine(polar(c, major ? 88 : 98, angle), polar(c, 112, angle), major ? 6 : 3,
                     tick >= 16 ? kRed : kWhite);
    }
    return p.toSprite("GaugeFace");
}

SpriteHandle paintNeedle() {
    SpritePainter p(32, 256);
    std::array<Vec2, 4> shape{Vec2{12, 128}, Vec2{20, 128}, Vec2{17, 250}, Vec2{15, 250}};
    p.fillPolygon(shape, kRed);
    p.fillCircle({16, 128}, 12, kSteel);
    return p.toSprite("Needle");
}

SpriteHandle paintArrow(const char* name, bool left) {
    SpritePainter p(128, 128);
    float tip = left ? 30.0f : 98.0f, back = left ? 82.0f : 46.0f;
    p.strokeLine({back, 100}, {tip, 64}, 16, kWhite);
    p.strokeLine({tip, 64}, {back, 28}, 16, kWhite);
    return p.toSprite(name);
}

SpriteHandle paintPause() {
    SpritePainter p(128, 128);
    p.fillRoundedRect({34, 24}, {56, 104}, 6, kWhite);
    p.fillRoundedRect({72, 24}, {94, 104}, 6, kWhite);
    return p.toSprite("Pause");
}

SpriteHandle paintPlay() {
    SpritePainter p(128, 128);
    std::array<Vec2, 3> triangle{Vec2{40, 24}, Vec2{100, 64}, Vec2{40, 104}};
    p.fillPolygon(triangle, kWhite);
    return p.toSprite("Play");
}

SpriteHandle paintHome() {
    SpritePainter p(128, 128);
    std::array<Vec2, 3> roof{Vec2{16, 64}, Vec2{64, 108}, Vec2{112, 64}};
    p.fillPolygon(roof, kWhite);
    p.fillRoundedRect({30, 18}, {98, 68}, 4, kWhite);
    p.eraseCircle({64, 30}, 12);
    return p.toSprite("Home");
}

SpriteHandle paintRestart() {
    SpritePainter p(128, 128);
    p.strokeArc({64, 64}, 40, 14, 60.0f, 360.0f, kWhite);
    std::array<Vec2, 3> head{Vec2{84, 94}, Vec2{112, 84}, Vec2{88, 64}};
    p.fillPolygon(head, kWhite);
    return p.toSprite("Restart");
}

SpriteHandle paintCamera() {
    SpritePainter p(128, 128);
    p.fillRoundedRect({14, 30}, {114, 94}, 12, kWhite);
    p.fillRoundedRect({40, 90}, {72, 104}, 4, kWhite);
    p.eraseCircle({64, 62}, 22);
    p.fillCircle({64, 62}, 13, kWhite);
    return p.toSprite("Camera");
}

SpriteHandle paintHandBrake() {
    SpritePainter p(128, 128);
    p.fillRing({64, 64}, 50, 40, kWhite);
    p.fillRoundedRect({58, 40}, {70, 92}, 4, kWhite);
    p.fillCircle({64, 32}, 7, kWhite);
    return p.toSprite("HandBrake");
}

const SpriteHandle& cached(const std::string& key, const std::function<SpriteHandle()>& paint) {
    static std::map<std::string, SpriteHandle> sprites;
    auto it = sprites.find(key);
    if (it == sprites.end()) it = sprites.emplace(key, paint()).first;
    return it->second;
}

}  // namespace

const SpriteHandle& GameSprites::circle() {
    return cached("Circle", paintCircle);
}
const SpriteHandle& GameSprites::ring() {
    return cached("Ring", paintRing);
}
const SpriteHandle& GameSprites::ownedItem() {
    return cached("OwnedItem", [] { return paintRoundedPanel("OwnedItem", {0.18f, 0.38f, 0.78f, 1.0f}); });
}

const SpriteHandle& GameSprites::forSaleItem() {
    return cached("ForSaleItem", [] {
        return paintRoundedPanel("ForSaleItem", {0.72f, 0.18f, 0.16f, 1.0f});
    });
}

const SpriteHandle& GameSprites::vignette() {
    return cached("Vignette", paintVignette);
}

const SpriteHandle& GameSprites::tick() {
    return cached("Tick", paintTick);
}

const SpriteHandle& GameSprites::roundedPanel() {
    return cached("RoundedPanel", [] { return paintRoundedPanel("RoundedPanel", kWhite); });
}
const SpriteHandle& GameSprites::steeringWheel() {
    return cached("SteeringWheel", paintSteeringWheel);
}
const SpriteHandle& GameSprites::pedal() {
    return cached("Pedal", paintPedal);
}
const SpriteHandle& GameSprites::gaugeFace() {
    return cached("GaugeFace", paintGaugeFace);
}
const SpriteHandle& GameSprites::needle() {
    return cached("Needle", paintNeedle);
}

const SpriteHandle& GameSprites::icon(std::string_view name) {
    static const std::map<std::string, std::function<SpriteHandle()>, std::less<>> painters = {
        {"ArrowLeft", [] { return paintArrow("ArrowLeft", true); }},
        {"ArrowRight", [] { return paintArrow("ArrowRight", false); }},
        {"Pause", paintPause},
        {"Play", paintPlay},
        {"Home", paintHome},
        {"Restart", paintRestart},
        {"Camera", paintCamera},
        {"HandBrake", paintHandBrake},
    };
    auto painter = painters.find(name);
    if (painter == painters.end()) {
        engine::log::warning("no icon named '" + std::string(name) + "'; showing a circle");
        return circle();
    }
    return cached(std::string(name), painter->second);
}

}  // namespace scenes

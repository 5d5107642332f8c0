/*
 * Paints the game's UI pictures from simple shapes and keeps each finished sprite for later calls.
 * The accessors and the icon lookup hand a key and a painter to one shared cache, which runs the
 * painter on the first request for that key. A painter opens a canvas, draws on it in order, with
 * later shapes covering or cutting into earlier ones, and turns it into a sprite. Coordinates are
 * pixels with y up, and angles run counter-clockwise from the right. Many shapes are plain white,
 * so that the image showing them can tint them.
 */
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

// Takes degrees, with 0 to the right and 90 up: centre (128, 128), radius 100 and 90 degrees give
// (128, 228).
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
    // The border comes to 1 + 24 = 25 pixels a side, leaving a middle of 78 to stretch. It is
    // derived from the radius so that a rounder corner widens it too; otherwise stretching would
    // distort the curve.
    constexpr float kMargin = 1.0f, kRadius = 24.0f, kBorder = kMargin + kRadius;
    SpritePainter p(128, 128);
    p.fillRoundedRect({kMargin, kMargin}, {128 - kMargin, 128 - kMargin}, kRadius, color);
    return p.toSprite(name, {kBorder, kBorder, kBorder, kBorder});
}

// Clear in the middle, darkening towards the edges: the menu shades the screen around the car.
SpriteHandle paintVignette() {
    SpritePainter p(256, 256);
    const Vec2 c{128, 128};
    // The canvas corners lie 128 * sqrt(2), about 181, from the middle, so rings out to 182 cover
    // the whole square.
    constexpr float kClearRadius = 70.0f, kEdge = 182.0f, kStep = 3.0f;
    for (float r = kClearRadius; r < kEdge; r += kStep) {
        // t runs from 0 at the clear radius to nearly 1 at the corners, and the smoothstep below
        // flattens both ends so that no edge shows where the shading begins. At r = 127, t is 57 /
        // 112, about 0.51, and so is the opacity.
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
    // Left, right and down. Each spoke starts inside the hub (30 < 34) and ends inside the rim
    // (106 > 100), so no gap shows at the joints.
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
        // Six bars from y = 32 to y = 162, which leaves nearly equal margins at the foot and the
        // top.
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
        // Twenty steps of 13.5 degrees make a sweep of 270, with tick 10 straight up. The HUD
        // turns its needles and places its figures by the same sweep, so a change here has to be
        // made there too.
        float angle = 225.0f - tick * 13.5f;
        // Ticks 0, 5, 10, 15 and 20 are long, matching the HUD's five figures. Red starts at tick
        // 16, which is 80% of the range.
        bool major = tick % 5 == 0;
        p.strokeLine(polar(c, major ? 88 : 98, angle), polar(c, 112, angle), major ? 6 : 3,
                     tick >= 16 ? kRed : kWhite);
    }
    return p.toSprite("GaugeFace");
}

SpriteHandle paintNeedle() {
    SpritePainter p(32, 256);
    // The blade rises from the middle of the canvas, where the hub also sits, so turning the
    // sprite about its centre swings the blade round the hub. The canvas is 1:8, the proportion
    // the HUD shows it in.
    std::array<Vec2, 4> shape{Vec2{12, 128}, Vec2{20, 128}, Vec2{17, 250}, Vec2{15, 250}};
    p.fillPolygon(shape, kRed);
    p.fillCircle({16, 128}, 12, kSteel);
    return p.toSprite("Needle");
}

SpriteHandle paintArrow(const char* name, bool left) {
    SpritePainter p(128, 128);
    // The two directions mirror each other about x = 64: tips at 30 and 98, tails at 82 and 46.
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
    // The doorway is cut last; drawn earlier, it would be filled again by the walls.
    p.eraseCircle({64, 30}, 12);
    return p.toSprite("Home");
}

SpriteHandle paintRestart() {
    SpritePainter p(128, 128);
    // The arc leaves 0 to 60 degrees open on the right, and the arrowhead sits there.
    p.strokeArc({64, 64}, 40, 14, 60.0f, 360.0f, kWhite);
    std::array<Vec2, 3> head{Vec2{84, 94}, Vec2{112, 84}, Vec2{88, 64}};
    p.fillPolygon(head, kWhite);
    return p.toSprite("Restart");
}

SpriteHandle paintCamera() {
    SpritePainter p(128, 128);
    p.fillRoundedRect({14, 30}, {114, 94}, 12, kWhite);
    p.fillRoundedRect({40, 90}, {72, 104}, 4, kWhite);
    // The lens is cut out at radius 22 and refilled to 13, which leaves a clear ring between it
    // and the body.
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

// The level kinds' icons, white on 128x128 (y up).
SpriteHandle paintCheckpointIcon() {
    SpritePainter p(128, 128);
    p.fillRoundedRect({30, 12}, {40, 116}, 3, kWhite);
    std::array<Vec2, 4> flag{Vec2{40, 112}, Vec2{104, 96}, Vec2{40, 72}, Vec2{40, 112}};
    p.fillPolygon(flag, kWhite);
    return p.toSprite("CheckpointIcon");
}

SpriteHandle paintParkIcon() {
    SpritePainter p(128, 128);
    p.fillRing({64, 64}, 58, 48, kWhite);
    p.fillRoundedRect({44, 28}, {56, 100}, 2, kWhite);
    // The bowl of the P: a half circle of radius 16 and width 11, so its ends span about y = 60 to
    // 71 and 93 to 104. The two square-cornered bars below fill those same spans and join it to
    // the stem.
    p.strokeArc({60, 82}, 16, 11, -90.0f, 90.0f, kWhite);
    p.fillRoundedRect({50, 93}, {62, 104}, 0, kWhite);
    p.fillRoundedRect({50, 60}, {62, 71}, 0, kWhite);
    return p.toSprite("ParkIcon");
}

SpriteHandle paintDriftIcon() {
    SpritePainter p(128, 128);
    p.strokeArc({64, 40}, 44, 12, 20.0f, 160.0f, kWhite);
    std::array<Vec2, 3> head{Vec2{90, 48}, Vec2{118, 64}, Vec2{116, 32}};
    p.fillPolygon(head, kWhite);
    for (float x : {36.0f, 56.0f})
        p.strokeLine({x, 14}, {x + 14, 34}, 7, kWhite);
    return p.toSprite("DriftIcon");
}

SpriteHandle paintHighwayIcon() {
    SpritePainter p(128, 128);
    std::array<Vec2, 4> road{Vec2{14, 10}, Vec2{114, 10}, Vec2{74, 118}, Vec2{54, 118}};
    p.fillPolygon(road, kWhite);
    // The lane marks shrink with distance: radii of 4.55, 3.7 and 2.95 at heights 26, 60 and 90.
    for (float y : {18.0f, 52.0f, 82.0f})
        p.eraseCircle({64, y + 8}, 5 - y / 40);
    return p.toSprite("HighwayIcon");
}

// A whole level done: a star.
SpriteHandle paintLevelIcon() {
    SpritePainter p(128, 128);
    std::array<Vec2, 10> star;
    // Ten corners 36 degrees apart, starting at the top, alternate between the outer radius 58 and
    // the inner 24, which gives five points.
    for (int i = 0; i < 10; ++i) {
        const float angle = engine::kDeg2Rad * (90.0f + 36.0f * static_cast<float>(i));
        const float radius = i % 2 == 0 ? 58.0f : 24.0f;
        star[i] = Vec2{64.0f + radius * std::cos(angle), 62.0f + radius * std::sin(angle)};
    }
    p.fillPolygon(star, kWhite);
    return p.toSprite("LevelIcon");
}

SpriteHandle paintCityIcon() {
    SpritePainter p(128, 128);
    p.fillRoundedRect({10, 10}, {40, 70}, 2, kWhite);
    p.fillRoundedRect({46, 10}, {80, 116}, 2, kWhite);
    p.fillRoundedRect({86, 10}, {118, 88}, 2, kWhite);
    return p.toSprite("CityIcon");
}

// Upgrade icons: white shapes on 128x128. A level of 1 to 3 (stock, sport, race) shows as dots along
// the bottom of the performance icons.
constexpr Color kFaint{1.0f, 1.0f, 1.0f, 0.3f};

// Draws three dots in every case, the first `level` of them solid and the rest faint, so level 2
// shows two solid and one faint. They take up y = 4 to 14, which the icons above must leave free.
void levelDots(SpritePainter& p, int level) {
    for (int i = 0; i < 3; ++i) {
        const float x = 30.0f + i * 24.0f;
        p.fillRoundedRect({x, 4}, {x + 20, 14}, 5, i < level ? kWhite : kFaint);
    }
}

// A car's side view, facing right, in units of its length from `at` (the rear bottom corner).
Vec2 onCar(Vec2 at, float length, Vec2 unit) {
    // Both axes scale by the length, so heights are fractions of the length as well: from (26, 14)
    // with length 190, the unit point (0, 0.2) lands on (26, 52).
    return at + unit * length;
}

void paintCarSide(SpritePainter& p, Vec2 at, float length) {
    constexpr std::array<Vec2, 10> outline{Vec2{0.02f, 0.12f}, {0.98f, 0.12f}, {1.0f, 0.2f},  {0.97f, 0.3f},
                                           {0.72f, 0.34f},     {0.58f, 0.5f},  {0.32f, 0.5f}, {0.18f, 0.35f},
                                           {0.02f, 0.32f},     {0.0f, 0.2f}};
    // The outline is kept in units and scaled here, so one shape serves the whole silhouette and
    // the close-ups.
    std::array<Vec2, outline.size()> corners;
    for (std::size_t i = 0; i < outline.size(); ++i)
        corners[i] = onCar(at, length, outline[i]);
    p.fillPolygon(corners, kWhite);
    // Each wheel is cut and filled from the outside in: the arch, the tyre, then the hub hole. The
    // cuts remove whatever is already on the canvas, so the car has to be painted before any parts
    // are added to it.
    for (float x : {0.22f, 0.78f}) {
        const Vec2 wheel = onCar(at, length, {x, 0.12f});
        p.eraseCircle(wheel, length * 0.125f);
        p.fillCircle(wheel, length * 0.095f, kWhite);
        p.eraseCircle(wheel, length * 0.035f);
    }
}

// The rear of the car, close up, for the spoilers.
constexpr Vec2 kRearAt{26, 14};
// At 190 pixels the car is longer than the canvas, so roughly its rear half shows. The start at x
// = 26 leaves room on the left for a wing reaching past the tail.
constexpr float kRearLength = 190.0f;

SpriteHandle paintSpoiler(const char* name, int kind) {
    SpritePainter p(128, 128);
    paintCarSide(p, kRearAt, kRearLength);
    const auto at = [](Vec2 unit) { return onCar(kRearAt, kRearLength, unit); };
    // Kind 0 adds nothing and shows the bare tail, 1 adds a small wedge, and 2 a raised wing.
    if (kind == 1) {
        std::array<Vec2, 3> kick{at({0.0f, 0.31f}), at({0.17f, 0.325f}), at({-0.035f, 0.45f})};
        p.fillPolygon(kick, kWhite);
    } else if (kind == 2) {
        // The struts run from the body line up into the wing's plank, which spans 0.42 to 0.475,
        // so the parts read as one piece. The last shape is the wing's end plate.
        for (float x : {0.02f, 0.1f})
            p.strokeLine(at({x, 0.32f}), at({x, 0.44f}), 6, kWhite);
        p.fillRoundedRect(at({-0.07f, 0.42f}), at({0.15f, 0.475f}), 4, kWhite);
        p.fillRoundedRect(at({-0.09f, 0.38f}), at({-0.06f, 0.5f}), 2, kWhite);
    }
    return p.toSprite(name);
}

// The cabin and roof, close up, for the roofs.
constexpr Vec2 kRoofAt{-21, -14};
// With this offset the unit point (0.45, 0.41) falls in the middle of the canvas, and the roof
// line at 0.5 lies at y = 81, leaving space above it for the parts.
constexpr float kRoofLength = 190.0f;

SpriteHandle paintRoof(const char* name, int kind) {
    SpritePainter p(128, 128);
    paintCarSide(p, kRoofAt, kRoofLength);
    const auto at = [](Vec2 unit) { return onCar(kRoofAt, kRoofLength, unit); };
    // The scoop's base is at 0.49, slightly under the roof line, so no gap opens between them. Its
    // front is upright and its back slopes down towards the tail. Kind 0 is the plain roof.
    if (kind == 1) {
        std::array<Vec2, 4> hump{at({0.36f, 0.49f}), at({0.55f, 0.49f}), at({0.55f, 0.6f}), at({0.5f, 0.6f})};
        p.fillPolygon(hump, kWhite);
    } else if (kind == 2) {
        for (float x : {0.36f, 0.54f})
            p.strokeLine(at({x, 0.5f}), at({x, 0.56f}), 6, kWhite);
        p.strokeLine(at({0.33f, 0.56f}), at({0.57f, 0.56f}), 6, kWhite);
        // Four lamps in a row, sitting on the rail.
        for (float x : {0.35f, 0.42f, 0.49f, 0.56f})
            p.fillCircle(at({x, 0.59f}), 5, kWhite);
    }
    return p.toSprite(name);
}

// A wheel seen from the side: the tyre ring round each rim's own face.
constexpr Vec2 kMiddle{64, 64};

// Spreads `count` spokes evenly, beginning at `turn`; the default of 90 points the first one
// straight up. Ten spokes stand 36 degrees apart, six stand 60 apart.
void spokes(SpritePainter& p, int count, float from, float to, float width, float turn = 90.0f) {
    for (int i = 0; i < count; ++i) {
        const float angle = turn + 360.0f * static_cast<float>(i) / static_cast<float>(count);
        p.strokeLine(polar(kMiddle, from, angle), polar(kMiddle, to, angle), width, kWhite);
    }
}

SpriteHandle paintRimStock() {
    SpritePainter p(128, 128);
    p.fillRing(kMiddle, 62, 48, kWhite);
    p.fillCircle(kMiddle, 40, kWhite);
    // Four holes on the diagonals, at 45, 135, 225 and 315 degrees, cut into the solid disc.
    for (int i = 0; i < 4; ++i)
        p.eraseCircle(polar(kMiddle, 24, 45.0f + 90.0f * static_cast<float>(i)), 9);
    p.eraseCircle(kMiddle, 5);
    return p.toSprite("RimStock");
}

SpriteHandle paintRimSport() {
    SpritePainter p(128, 128);
    p.fillRing(kMiddle, 62, 50, kWhite);
    p.fillRing(kMiddle, 46, 41, kWhite);
    // The spokes run from inside the hub disc (8 < 9) to inside the inner ring (43 lies between 41
    // and 46), so both ends are joined.
    spokes(p, 10, 8, 43, 4);
    p.fillCircle(kMiddle, 9, kWhite);
    return p.toSprite("RimSport");
}

SpriteHandle paintRimRace() {
    SpritePainter p(128, 128);
    p.fillRing(kMiddle, 62, 55, kWhite);
    p.fillRing(kMiddle, 52, 38, kWhite);
    spokes(p, 6, 10, 40, 11);
    p.fillCircle(kMiddle, 13, kWhite);
    // The centre hole comes after the hub disc, which would otherwise cover it.
    p.eraseCircle(kMiddle, 5);
    return p.toSprite("RimRace");
}

// The engine pictogram; the tuned one carries a bolt, the race one flames as well.
SpriteHandle paintEngine(const char* name, int level) {
    SpritePainter p(128, 128);
    const auto line = [&](Vec2 a, Vec2 b) { p.strokeLine(a, b, 7, kWhite); };
    line({28, 36}, {96, 36});
    line({96, 36}, {96, 82});
    line({96, 82}, {28, 82});
    line({28, 82}, {28, 36});
    line({46, 82}, {46, 94});
    line({78, 82}, {78, 94});
    line({38, 94}, {86, 94});
    line({28, 58}, {16, 58});
    line({16, 46}, {16, 70});
    line({96, 58}, {110, 58});
    line({110, 48}, {110, 68});
    // The additions build up: level 2 gets the bolt, and level 3 passes this test as well as the
    // next, so it gets both.
    if (level >= 2) {
        std::array<Vec2, 6> bolt{Vec2{66, 76}, {48, 56}, {62, 56}, {56, 42}, {76, 62}, {62, 62}};
        p.fillPolygon(bolt, kWhite);
    }
    if (level >= 3)
        for (float x : {46.0f, 62.0f, 78.0f}) {
            // The flames start at y = 100, just clear of the engine's top bar at 94.
            std::array<Vec2, 3> flame{Vec2{x - 6, 100}, {x + 6, 100}, {x + 2, 124}};
            p.fillPolygon(flame, kWhite);
        }
    levelDots(p, level);
    return p.toSprite(name);
}

// A bend with an arrow; each level adds a tighter lane inside it.
SpriteHandle paintHandling(const char* name, int level) {
    SpritePainter p(128, 128);
    const Vec2 centre{22, 26};
    // Lanes lie 16 pixels apart, at radii 86, 70 and 54 for level 3; level 1 has the outermost
    // alone.
    for (int i = 0; i < level; ++i)
        p.strokeArc(centre, 86.0f - i * 16.0f, 8, 8.0f, 70.0f, kWhite);
    // The head belongs to the outer lane at every level. Its base, at 68 degrees, overlaps the
    // lane's end at 70, and its tip points on round the bend at 88.
    const Vec2 tip = polar(centre, 86, 88.0f);
    std::array<Vec2, 3> head{tip, polar(centre, 100, 68.0f), polar(centre, 72, 68.0f)};
    p.fillPolygon(head, kWhite);
    levelDots(p, level);
    return p.toSprite(name);
}

// A brake disc under its calliper; sport discs are drilled, race ones drilled twice over with a bigger
// calliper.
SpriteHandle paintBrake(const char* name, int level) {
    SpritePainter p(128, 128);
    const Vec2 centre{64, 66};
    p.fillRing(centre, 44, 16, kWhite);
    const int holes = level == 1 ? 0 : level == 2 ? 8 : 16;
    for (int i = 0; i < holes; ++i) {
        // At level 3 the holes alternate between two circles: hole 0 at radius 28, hole 1 at
        // radius 36 and 22.5 degrees on. At level 2 all eight stay at 28, 45 degrees apart.
        const float radius = level == 3 && i % 2 ? 36.0f : 28.0f;
        p.eraseCircle(polar(centre, radius, 360.0f * static_cast<float>(i) / static_cast<float>(holes)),
                      3.5f);
    }
    // Centred on radius 50, a width of 12 just meets the disc's edge at 44, while the race width
    // of 18 reaches over it to 41.
    p.strokeArc(centre, 50, level == 3 ? 18.0f : 12.0f, 20.0f, level == 3 ? 110.0f : 80.0f, kWhite);
    levelDots(p, level);
    return p.toSprite(name);
}

// A coil spring between two plates; the sport one is shorter with more coils, the air one a bellows.
SpriteHandle paintSuspension(const char* name, int level) {
    SpritePainter p(128, 128);
    // The underside of the upper plate, lower for level 2 alone. The coil spacing is worked out
    // from it, so the spring fits whatever the height.
    const float top = level == 2 ? 92.0f : 106.0f;
    p.fillRoundedRect({30, top}, {98, top + 8}, 3, kWhite);
    p.fillRoundedRect({30, 22}, {98, 30}, 3, kWhite);
    if (level == 3) {
        for (int lobe = 0; lobe < 3; ++lobe) {
            // Lobes start at y = 32, 56 and 80 and are 22 high, with a radius of half that, so
            // their ends are fully round and a gap of 2 parts them.
            const float y = 32.0f + lobe * 24.0f;
            p.fillRoundedRect({34, y}, {94, y + 22}, 11, kWhite);
        }
    } else {
        const int turns = level == 1 ? 4 : 6;
        // Each turn is two strokes, one across and one back. Level 1 has 8 strokes rising 9.5
        // each; level 2 has 12 rising about 5.2, which packs the coils tighter.
        const float step = (top - 30.0f) / static_cast<float>(turns * 2);
        for (int i = 0; i < turns * 2; ++i) {
            // Even strokes go left to right and odd ones right to left, so each starts where the
            // last one ended.
            const float x0 = i % 2 ? 86.0f : 42.0f, x1 = i % 2 ? 42.0f : 86.0f;
            p.strokeLine({x0, 30.0f + step * i}, {x1, 30.0f + step * (i + 1)}, 7, kWhite);
        }
    }
    levelDots(p, level);
    return p.toSprite(name);
}

// The paint list's car, tinted with each paint.
SpriteHandle paintCarSilhouette() {
    SpritePainter p(256, 128);
    // At length 240 the car spans x = 8 to 248 and its roof reaches y = 124, which just fits the
    // canvas.
    paintCarSide(p, {8, 4}, 240);
    return p.toSprite("CarSilhouette");
}

// The key alone decides which sprite comes back: a second painter under a key already in use is
// never run. The named sprites and the icons share this map, so a new icon must not take a key
// such as "Circle" or "Pedal".
const SpriteHandle& cached(const std::string& key, const std::function<SpriteHandle()>& paint) {
    static std::map<std::string, SpriteHandle> sprites;
    auto it = sprites.find(key);
    if (it == sprites.end()) it = sprites.emplace(key, paint()).first;
    // Map entries don't move when others are added and none is removed here, so the reference
    // stays valid for later use.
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
    // The three panels share a painter but need keys of their own, because the colour is painted
    // into the sprite.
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
    // The transparent comparison lets find take the string_view without building a string.
    // Painters that need arguments are wrapped in lambdas, since the cache calls them with none;
    // nothing is painted while the table is built.
    static const std::map<std::string, std::function<SpriteHandle()>, std::less<>> painters = {
        {"ArrowLeft", [] { return paintArrow("ArrowLeft", true); }},
        {"ArrowRight", [] { return paintArrow("ArrowRight", false); }},
        {"Pause", paintPause},
        {"Play", paintPlay},
        {"Home", paintHome},
        {"Restart", paintRestart},
        {"Camera", paintCamera},
        {"HandBrake", paintHandBrake},
        {"SpoilerNone", [] { return paintSpoiler("SpoilerNone", 0); }},
        {"SpoilerLip", [] { return paintSpoiler("SpoilerLip", 1); }},
        {"SpoilerWing", [] { return paintSpoiler("SpoilerWing", 2); }},
        {"RoofPlain", [] { return paintRoof("RoofPlain", 0); }},
        {"RoofScoop", [] { return paintRoof("RoofScoop", 1); }},
        {"RoofRack", [] { return paintRoof("RoofRack", 2); }},
        {"RimStock", paintRimStock},
        {"RimSport", paintRimSport},
        {"RimRace", paintRimRace},
        {"EngineStock", [] { return paintEngine("EngineStock", 1); }},
        {"EngineTuned", [] { return paintEngine("EngineTuned", 2); }},
        {"EngineRace", [] { return paintEngine("EngineRace", 3); }},
        {"HandlingStock", [] { return paintHandling("HandlingStock", 1); }},
        {"HandlingSport", [] { return paintHandling("HandlingSport", 2); }},
        {"HandlingRace", [] { return paintHandling("HandlingRace", 3); }},
        {"BrakeStock", [] { return paintBrake("BrakeStock", 1); }},
        {"BrakeSport", [] { return paintBrake("BrakeSport", 2); }},
        {"BrakeRace", [] { return paintBrake("BrakeRace", 3); }},
        {"SuspensionStock", [] { return paintSuspension("SuspensionStock", 1); }},
        {"SuspensionSport", [] { return paintSuspension("SuspensionSport", 2); }},
        {"SuspensionAir", [] { return paintSuspension("SuspensionAir", 3); }},
        {"CarSilhouette", paintCarSilhouette},
        {"CheckpointIcon", paintCheckpointIcon},
        {"ParkIcon", paintParkIcon},
        {"DriftIcon", paintDriftIcon},
        {"HighwayIcon", paintHighwayIcon},
        {"CityIcon", paintCityIcon},
        {"LevelIcon", paintLevelIcon},
    };
    auto painter = painters.find(name);
    if (painter == painters.end()) {
        engine::log::warning("no icon named '" + std::string(name) + "'; showing a circle");
        // An unknown name still gives a usable sprite. It isn't stored under that name, so the
        // warning repeats on each request.
        return circle();
    }
    return cached(std::string(name), painter->second);
}

}  // namespace scenes

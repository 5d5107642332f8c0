#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/math/Vector.hpp"
#include "platform/ui/Sprite.hpp"

namespace engine {

// Paints the UI's pictures in code: anti-aliased shapes on an RGBA picture, each laid over what is there.
// Coordinates are pixels with the origin at the bottom-left, as sprites store their rows.
class SpritePainter {
  public:
    SpritePainter(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    void fillCircle(Vec2 center, float radius, Color color);
    void fillRing(Vec2 center, float outerRadius, float innerRadius, Color color);
    void fillRoundedRect(Vec2 min, Vec2 max, float radius, Color color);
    // A line with round ends.
    void strokeLine(Vec2 from, Vec2 to, float width, Color color);
    // Part of a circle's outline with round ends, from one angle counter-clockwise to the other (degrees,
    // 0 pointing right).
    void strokeArc(Vec2 center, float radius, float width, float fromDegrees, float toDegrees, Color color);
    // A convex or concave polygon, corners in order.
    void fillPolygon(std::span<const Vec2> corners, Color color);
    // Clears a shape back to transparent (cut-outs such as the holes of a steering wheel).
    void eraseCircle(Vec2 center, float radius);

    Color pixel(int x, int y) const;
    SpriteHandle toSprite(std::string name, SpriteBorder border = {}) const;

  private:
    // Signed distance of a pixel centre to the shape: negative inside. Only the bounds are visited.
    using Distance = std::function<float(Vec2)>;
    void paint(Vec2 boundsMin, Vec2 boundsMax, const Distance& distance, Color color, bool erase = false);

    int width_;
    int height_;
    std::vector<Color> pixels_;
};

}  // namespace engine

/*
 * Draws anti-aliased shapes into a buffer of float colors. Each shape gives paint a bounding box
 * and a signed distance in pixels, negative inside and positive outside; paint turns the distance
 * into coverage and blends over what is already there, so the order of calls matters. toSprite
 * converts the result to bytes and leaves the buffer as it is, so painting can go on afterwards.
 */
#include "platform/ui/SpritePainter.hpp"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.hpp"

namespace engine {
namespace {

float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    // Clamping keeps the nearest point between the ends; a segment of zero length is treated as
    // the point a.
    float t =
        lengthSquared > 0.0f ? clamp01(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared) : 0.0f;
    return length(p - (a + ab * t));
}

std::uint8_t toByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(clamp01(channel) * 255.0f));
}

}  // namespace

// At least one pixel each way. The buffer's size reads width_ and height_, so both must be
// initialised before it.
SpritePainter::SpritePainter(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * height_, Color::clear()) {}

void SpritePainter::paint(Vec2 boundsMin, Vec2 boundsMax, const Distance& distance, Color color, bool erase) {
    // One pixel of margin leaves space for the soft edge, and the clip keeps indices inside the
    // buffer. A shape wholly outside gives an empty range.
    int x0 = std::max(0, static_cast<int>(std::floor(boundsMin.x - 1.0f)));
    int y0 = std::max(0, static_cast<int>(std::floor(boundsMin.y - 1.0f)));
    int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(boundsMax.x + 1.0f)));
    int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(boundsMax.y + 1.0f)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // A one-pixel ramp across the edge gives the anti-aliasing.
            float coverage = clamp01(0.5f - distance({x + 0.5f, y + 0.5f}));
            // Coverage, taken at the pixel's centre, is 1 from half a pixel inside, 0.5 on the
            // edge and 0 from half a pixel outside.
            if (coverage <= 0.0f) continue;
            Color& target = pixels_[static_cast<std::size_t>(y) * width_ + x];
            if (erase) {
                // Erasing lowers only the alpha; the color channels stay.
                target.a *= 1.0f - coverage;
                continue;
            }
            float a = color.a * coverage;
            // Source-over with colors not multiplied by alpha: 0.5 over 0.5 gives 0.75, and the
            // new color weighs 0.5 / 0.75, two thirds. The check below protects that division.
            float outA = a + target.a * (1.0f - a);
            if (outA <= 0.0f) continue;
            auto mix = [&](float source, float destination) {
                return (source * a + destination * target.a * (1.0f - a)) / outA;
            };
            // The whole color is built before it is assigned, so mix still reads the old alpha of
            // the target.
            target = {mix(color.r, target.r), mix(color.g, target.g), mix(color.b, target.b), outA};
        }
    }
}

void SpritePainter::fillCircle(Vec2 center, float radius, Color color) {
    Vec2 reach{radius, radius};
    paint(
        center - reach, center + reach, [=](Vec2 p) { return length(p - center) - radius; }, color);
}

void SpritePainter::fillRing(Vec2 center, float outerRadius, float innerRadius, Color color) {
    Vec2 reach{outerRadius, outerRadius};
    paint(
        center - reach, center + reach,
        [=](Vec2 p) {
            float d = length(p - center);
            // The larger of the two distances keeps what is inside the outer circle and outside
            // the inner one: radii 10 and 6 give -2 at distance 8 and 1 at distance 5.
            return std::max(d - outerRadius, innerRadius - d);
        },
        color);
}

void SpritePainter::fillRoundedRect(Vec2 min, Vec2 max, float radius, Color color) {
    Vec2 center = (min + max) * 0.5f;
    Vec2 half = (max - min) * 0.5f;
    // A larger radius would make the corner circles overlap.
    radius = std::min({radius, half.x, half.y});
    paint(
        min, max,
        [=](Vec2 p) {
            float qx = std::fabs(p.x - center.x) - half.x + radius;
            float qy = std::fabs(p.y - center.y) - half.y + radius;
            float outside = length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
            // The first term measures from outside the inner rectangle, the second from within it.
            // With half sizes 10 and 5 and radius 2, the middle of the right side has qx 2 and qy
            // -3, so 2 + 0 - 2 = 0, on the edge.
            return outside + std::min(std::max(qx, qy), 0.0f) - radius;
        },
        color);
}

void SpritePainter::strokeLine(Vec2 from, Vec2 to, float width, Color color) {
    float half = width * 0.5f;
    Vec2 low{std::min(from.x, to.x) - half, std::min(from.y, to.y) - half};
    Vec2 high{std::max(from.x, to.x) + half, std::max(from.y, to.y) + half};
    // Distance to the segment gives the line round ends.
    paint(
        low, high, [=](Vec2 p) { return segmentDistance(p, from, to) - half; }, color);
}

void SpritePainter::strokeArc(Vec2 center, float radius, float width, float fromDegrees, float toDegrees,
                              Color color) {
    float half = width * 0.5f;
    // Wrapping lets an arc cross zero: 350 to 10 degrees sweeps 20.
    float sweep = wrapAngle360(toDegrees - fromDegrees);
    auto at = [&](float degrees) {
        float a = degrees * kDeg2Rad;
        return Vec2{center.x + radius * std::cos(a), center.y + radius * std::sin(a)};
    };
    Vec2 start = at(fromDegrees), end = at(fromDegrees + sweep);
    Vec2 reach{radius + half, radius + half};
    paint(
        center - reach, center + reach,
        [=](Vec2 p) {
            Vec2 offset = p - center;
            float angle = wrapAngle360(std::atan2(offset.y, offset.x) * kRad2Deg - fromDegrees);
            if (angle <= sweep) return std::fabs(length(offset) - radius) - half;
            // Past the sweep, the nearer end point decides, which rounds the ends.
            return std::min(length(p - start), length(p - end)) - half;
        },
        color);
}

void SpritePainter::fillPolygon(std::span<const Vec2> corners, Color color) {
    if (corners.size() < 3) return;
    std::vector<Vec2> points(corners.begin(), corners.end());
    Vec2 low = points[0], high = points[0];
    for (Vec2 c : points) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    paint(
        low, high,
        [points](Vec2 p) {
            float nearest = 1e30f;
            bool inside = false;
            // j trails i and starts at the last corner, so the closing edge is included.
            for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                Vec2 a = points[j], b = points[i];
                nearest = std::min(nearest, segmentDistance(p, a, b));
                // Each edge crossed to the right of the point flips the state, so an odd count
                // means inside. The first test rules out horizontal edges and with them a division
                // by zero.
                if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                    inside = !inside;
            }
            return inside ? -nearest : nearest;
        },
        color);
}

void SpritePainter::eraseCircle(Vec2 center, float radius) {
    Vec2 reach{radius, radius};
    paint(
        center - reach, center + reach, [=](Vec2 p) { return length(p - center) - radius; }, Color::clear(),
        true);
}

Color SpritePainter::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

SpriteHandle SpritePainter::toSprite(std::string name, SpriteBorder border) const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pixels_.size() * 4);
    // Row 0 is the lowest y, which matches the bottom-up rows a sprite expects.
    for (const Color& c : pixels_) {
        bytes.push_back(toByte(c.r));
        bytes.push_back(toByte(c.g));
        bytes.push_back(toByte(c.b));
        bytes.push_back(toByte(c.a));
    }
    return Sprite::make(std::move(name), width_, height_, std::move(bytes), border);
}

}  // namespace engine

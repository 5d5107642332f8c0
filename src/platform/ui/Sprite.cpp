/*
 * Builds a sprite whose size, pixels and border agree, correcting bad pixels and borders with a
 * warning instead of failing. The size is settled first, since the expected byte count and the
 * border limits both come from it.
 */
#include "platform/ui/Sprite.hpp"

#include <algorithm>

#include "platform/log/Log.hpp"

namespace engine {
namespace {

void dropNegative(const std::string& sprite, const char* side, float& value) {
    if (value >= 0.0f) return;  // also false for NaN
    log::warning("sprite '" + sprite + "': border " + side + " " + std::to_string(value) +
                 " is not a size in pixels; using 0");
    value = 0.0f;
}

// Both sides of one axis, shrunk together so they meet at most.
void fitAxis(const std::string& sprite, const char* axis, float& low, float& high, int pixels) {
    const float total = low + high;
    if (total <= static_cast<float>(pixels)) return;
    log::warning("sprite '" + sprite + "': border " + axis + " " + std::to_string(total) +
                 " pixels exceeds the sprite's " + std::to_string(pixels) + "; shrunk to fit");
    // The total is above a pixel count of at least 0 here, so the division is defined. Sides 30
    // and 10 in 20 pixels scale by 0.5 to 15 and 5, keeping their ratio.
    const float scale = static_cast<float>(pixels) / total;
    low *= scale;
    high *= scale;
}

SpriteBorder checked(const std::string& sprite, SpriteBorder border, int width, int height) {
    // Negatives and NaN go first, as either would distort the sums that fitAxis compares.
    dropNegative(sprite, "left", border.left);
    dropNegative(sprite, "bottom", border.bottom);
    dropNegative(sprite, "right", border.right);
    dropNegative(sprite, "top", border.top);
    fitAxis(sprite, "left + right", border.left, border.right, width);
    fitAxis(sprite, "bottom + top", border.bottom, border.top, height);
    return border;
}

}  // namespace

std::shared_ptr<const Sprite> Sprite::make(std::string name, int width, int height,
                                           std::vector<std::uint8_t> pixels, SpriteBorder border) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->width = std::max(width, 0);
    sprite->height = std::max(height, 0);
    // The cast comes first so that the product is computed in size_t and not in int.
    const std::size_t expected = static_cast<std::size_t>(sprite->width) * sprite->height * 4;
    // Empty pixels are allowed without a warning, whatever the size.
    if (!pixels.empty() && pixels.size() != expected) {
        log::warning("sprite '" + sprite->name + "': " + std::to_string(pixels.size()) + " pixel bytes for " +
                     std::to_string(sprite->width) + "x" + std::to_string(sprite->height) +
                     " RGBA; pixels dropped");
        pixels.clear();
    }
    sprite->pixels = std::move(pixels);
    sprite->border = checked(sprite->name, border, sprite->width, sprite->height);
    return sprite;
}

}  // namespace engine

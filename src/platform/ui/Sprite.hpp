#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The parts of a sprite's edges, in pixels from each side, that a sliced image keeps at their size:
// the corners stay as painted, the edges between them stretch one way and the centre both ways.
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    bool any() const { return left > 0.0f || bottom > 0.0f || right > 0.0f || top > 0.0f; }
    bool operator==(const SpriteBorder&) const = default;
};

// A picture for images: a name, its size in pixels and, for drawing, either a texture of the renderer
// or RGBA pixels (8 bits a channel, rows from the bottom up) that the renderer uploads.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::uint32_t textureId = 0;  // 0: no texture yet
    std::vector<std::uint8_t> pixels;
    SpriteBorder border;
    float pixelsPerUnit = 1.0f;  // sprite pixels to a canvas unit: how large a sliced image's corners are

    // A sprite with checked sizes: negative sizes become 0, pixels that do not fill width x height x 4
    // bytes are dropped, and a border side that is negative (or not a number) becomes 0 and borders
    // wider or taller than the sprite shrink to fit, each with a log line naming the sprite.
    static std::shared_ptr<const Sprite> make(std::string name, int width, int height,
                                              std::vector<std::uint8_t> pixels = {},
                                              SpriteBorder border = {});
};

using SpriteHandle = std::shared_ptr<const Sprite>;

}  // namespace engine

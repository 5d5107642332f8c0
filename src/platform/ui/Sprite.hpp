#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A picture for images: a name, its size in pixels and, for drawing, either a texture of the renderer
// or RGBA pixels (8 bits a channel, rows from the bottom up) that the renderer uploads.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::uint32_t textureId = 0;  // 0: no texture yet
    std::vector<std::uint8_t> pixels;

    // A sprite with checked sizes: negative sizes become 0, pixels that do not fill width x height x 4
    // bytes are dropped with a log line naming the sprite.
    static std::shared_ptr<const Sprite> make(std::string name, int width, int height,
                                              std::vector<std::uint8_t> pixels = {});
};

using SpriteHandle = std::shared_ptr<const Sprite>;

}  // namespace engine

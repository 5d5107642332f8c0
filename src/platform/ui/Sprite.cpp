#include "platform/ui/Sprite.hpp"

#include <algorithm>

#include "platform/log/Log.hpp"

namespace engine {

std::shared_ptr<const Sprite> Sprite::make(std::string name, int width, int height,
                                           std::vector<std::uint8_t> pixels) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->width = std::max(width, 0);
    sprite->height = std::max(height, 0);
    const std::size_t expected = static_cast<std::size_t>(sprite->width) * sprite->height * 4;
    if (!pixels.empty() && pixels.size() != expected) {
        log::warning("sprite '" + sprite->name + "': " + std::to_string(pixels.size()) + " pixel bytes for " +
                     std::to_string(sprite->width) + "x" + std::to_string(sprite->height) +
                     " RGBA; pixels dropped");
        pixels.clear();
    }
    sprite->pixels = std::move(pixels);
    return sprite;
}

}  // namespace engine

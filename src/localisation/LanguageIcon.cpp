#include "localisation/LanguageIcon.hpp"

// Only this file decodes pictures here; static keeps the decoder's symbols out of everybody's way.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_MAX_DIMENSIONS 4096
#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "platform/log/Log.hpp"

namespace game {

static_assert(STBI_MAX_DIMENSIONS == kMaxIconSize);

engine::SpriteHandle decodeLanguageIcon(std::span<const std::uint8_t> bytes, const std::string& path) {
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        bytes.size() > INT_MAX ? nullptr
                               : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                                       &height, &channels, 4),
        stbi_image_free);
    if (!decoded) {
        engine::log::warning("languages: icon '" + path + "' is not a readable PNG (" +
                             (bytes.size() > INT_MAX ? "too large" : stbi_failure_reason()) +
                             "); the language has no icon");
        return nullptr;
    }
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(row * height);
    for (int y = 0; y < height; ++y)
        std::copy_n(decoded.get() + row * (height - 1 - y), row, pixels.begin() + row * y);
    return engine::Sprite::make(path, width, height, std::move(pixels));
}

}  // namespace game

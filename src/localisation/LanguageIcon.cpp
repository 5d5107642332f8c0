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
namespace {

static_assert(STBI_MAX_DIMENSIONS == kMaxIconSize);

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t bigEndian(std::span<const std::uint8_t> bytes) {
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 |
           bytes[3];
}

// Why the bytes cannot be a PNG, or "" when every chunk fits in them. The decoder reserves what a
// chunk's length claims before it reads the chunk: a few bytes claiming a gigabyte cost two.
std::string chunkFault(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < sizeof kSignature ||
        !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()))
        return "no PNG signature";
    constexpr std::size_t kFrame = 12;  // length, type and check sum around the data
    for (std::size_t at = sizeof kSignature; at < bytes.size();) {
        if (bytes.size() - at < kFrame) return "a chunk runs past the end of the file";
        const std::uint32_t length = bigEndian(bytes.subspan(at, 4));
        if (length > bytes.size() - at - kFrame) return "a chunk runs past the end of the file";
        if (std::equal(bytes.begin() + at + 4, bytes.begin() + at + 8, "IEND")) return "";
        at += kFrame + length;
    }
    return "";
}

}  // namespace

engine::SpriteHandle decodeLanguageIcon(std::span<const std::uint8_t> bytes, const std::string& path) {
    int width = 0, height = 0, channels = 0;
    std::string fault = bytes.size() > INT_MAX ? "too large" : chunkFault(bytes);
    std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        fault.empty() ? stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                                              &channels, 4)
                      : nullptr,
        stbi_image_free);
    if (!decoded) {
        engine::log::warning("languages: icon '" + path + "' is not a readable PNG (" +
                             (fault.empty() ? stbi_failure_reason() : fault) + "); the language has no icon");
        return nullptr;
    }
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(row * height);
    for (int y = 0; y < height; ++y)
        std::copy_n(decoded.get() + row * (height - 1 - y), row, pixels.begin() + row * y);
    return engine::Sprite::make(path, width, height, std::move(pixels));
}

}  // namespace game

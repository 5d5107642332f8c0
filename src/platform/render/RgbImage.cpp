/*
 * Stores a picture as rows of three bytes per pixel, fills it, reads single pixels back and writes
 * it as a PNG.
 */
#include "platform/render/RgbImage.hpp"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {
namespace {

// Clamps before scaling, so bright colours cannot wrap round: 1.2 gives 255, and 0.5 gives 128.
std::uint8_t toByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

RgbImage::RgbImage(int w, int h, Color fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
    // Widened before multiplying, so the size of a large picture does not overflow int.
    pixels.resize(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = toByte(fill.r);
        pixels[i + 1] = toByte(fill.g);
        pixels[i + 2] = toByte(fill.b);
    }
}

Color RgbImage::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    // In a picture 4 wide, (2, 1) starts at byte (4 + 2) * 3 = 18.
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
}

bool RgbImage::writePng(const std::filesystem::path& file) const {
    if (empty()) {
        log::error("cannot write " + file.string() + ": the picture is empty");
        return false;
    }
    if (!stbi_write_png(file.string().c_str(), width, height, 3, pixels.data(), width * 3)) {
        log::error("cannot write the picture " + file.string());
        return false;
    }
    return true;
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/math/Vector.hpp"

namespace engine {

// A 24-bit RGB picture, top row first (as a screenshot reads).
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width x height x 3

    RgbImage() = default;
    RgbImage(int w, int h, Color fill = Color::black());

    bool empty() const { return width <= 0 || height <= 0; }
    Color pixel(int x, int y) const;
    // Logs the file and the reason when it cannot be written.
    bool writePng(const std::filesystem::path& file) const;
};

}  // namespace engine

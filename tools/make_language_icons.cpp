// Draws the flag icons of the language button, LanguageIcons/<code>.png, from plain shapes.
// Usage: make_language_icons OUTPUT_FOLDER
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Rgb {
    float r, g, b;
};

constexpr int kWidth = 96;
constexpr int kHeight = 64;
constexpr int kSamples = 4;  // per axis, so edges come out smooth

// A flag is a colour for each point, with x in [0, 1.5] and y in [0, 1] (the flag's height is 1).
using Flag = std::function<Rgb(float x, float y)>;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{227, 10, 23};
constexpr Rgb kUnionBlue{1, 33, 105};
constexpr Rgb kUnionRed{200, 16, 46};

float distanceToLine(float x, float y, float x0, float y0, float x1, float y1) {
    float dx = x1 - x0, dy = y1 - y0;
    return std::fabs(dy * (x - x0) - dx * (y - y0)) / std::hypot(dx, dy);
}

bool inCircle(float x, float y, float cx, float cy, float radius) {
    return std::hypot(x - cx, y - cy) < radius;
}

// A five-pointed star with one point towards -x, tested with the even-odd rule.
bool inStar(float x, float y, float cx, float cy, float outer) {
    constexpr int kCorners = 10;
    const float inner = outer * 0.382f;
    std::array<float, 2 * kCorners> corner{};
    for (int i = 0; i < kCorners; ++i) {
        float angle = 3.14159265f + i * 3.14159265f / 5.0f;
        float radius = i % 2 ? inner : outer;
        corner[2 * i] = cx + radius * std::cos(angle);
        corner[2 * i + 1] = cy + radius * std::sin(angle);
    }
    bool inside = false;
    for (int i = 0, j = kCorners - 1; i < kCorners; j = i++) {
        float xi = corner[2 * i], yi = corner[2 * i + 1], xj = corner[2 * j], yj = corner[2 * j + 1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

// The Union Jack, drawn to the icon's 3:2 shape: diagonal white and red crosses under an upright white
// and red cross.
Rgb unionJack(float x, float y) {
    const float width = 1.5f, height = 1.0f;
    if (std::fabs(x - width / 2) < 0.1f || std::fabs(y - height / 2) < 0.1f) return kUnionRed;
    if (std::fabs(x - width / 2) < 1.0f / 6 || std::fabs(y - height / 2) < 1.0f / 6) return kWhite;
    float diagonal =
        std::min(distanceToLine(x, y, 0, 0, width, height), distanceToLine(x, y, 0, height, width, 0));
    if (diagonal < 1.0f / 30) return kUnionRed;
    if (diagonal < 0.1f) return kWhite;
    return kUnionBlue;
}

// The Turkish flag: a white crescent and star on red, in the flag's own proportions.
Rgb turkey(float x, float y) {
    const float outerX = 0.5f, innerX = outerX + 1.0f / 16, starX = innerX - 0.2f + 1.0f / 3 + 0.125f;
    if (inCircle(x, y, outerX, 0.5f, 0.25f) && !inCircle(x, y, innerX, 0.5f, 0.2f)) return kWhite;
    if (inStar(x, y, starX, 0.5f, 0.125f)) return kWhite;
    return kRed;
}

std::vector<std::uint8_t> draw(const Flag& flag) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(kWidth * kHeight * 3);
    for (int py = 0; py < kHeight; ++py)
        for (int px = 0; px < kWidth; ++px) {
            Rgb sum{0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    float y = (py + (sy + 0.5f) / kSamples) / kHeight;
                    float x = 1.5f * (px + (sx + 0.5f) / kSamples) / kWidth;
                    Rgb c = flag(x, y);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            for (float channel : {sum.r, sum.g, sum.b})
                pixels.push_back(static_cast<std::uint8_t>(std::lround(channel / (kSamples * kSamples))));
        }
    return pixels;
}

bool write(const std::filesystem::path& file, const Flag& flag) {
    std::vector<std::uint8_t> pixels = draw(flag);
    if (stbi_write_png(file.string().c_str(), kWidth, kHeight, 3, pixels.data(), kWidth * 3)) return true;
    std::fprintf(stderr, "make_language_icons: cannot write %s\n", file.string().c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_language_icons OUTPUT_FOLDER\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "make_language_icons: cannot create %s: %s\n", folder.string().c_str(),
                     error.message().c_str());
        return 1;
    }
    bool written = write(folder / "EN.png", unionJack);
    written = write(folder / "TR.png", turkey) && written;
    return written ? 0 : 1;
}

#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;

namespace engine {

// One character in white, alpha premultiplied, rows from the top down, the font's full line high. Its
// left edge sits `left` pixels from the pen (0 or less); the pen then moves on by `advance`.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int advance = 0;
    bool blank = true;  // no pixel drawn (spaces)
    std::vector<std::uint8_t> rgba;
};

// The UI's font (DejaVu Sans) through SDL_ttf, opened once per pixel size. Without the font file every
// call gives nothing (logged once), so labels go blank rather than the game stopping.
class FontLibrary {
  public:
    static constexpr const char* kFontFile = "DejaVuSans.ttf";

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool available() const { return path_.has_value(); }
    // Pixel sizes are kept to 1..kMaxPixelSize. Without the font everything measures 0.
    // Pen travel over UTF-8 text, kerning included.
    float measure(std::string_view text, int pixelSize);
    int lineSkip(int pixelSize);
    int lineHeight(int pixelSize);
    // The pen's adjustment between two neighbouring characters.
    int kerning(char32_t previous, char32_t next, int pixelSize);
    // Empty (width 0) when the font is missing or cannot draw the character.
    GlyphBitmap glyph(char32_t code, int pixelSize);

    // The first place the file is found: the game's resources, then the usual system font folders.
    static std::optional<std::filesystem::path> find(std::string_view file);

    static constexpr int kMaxPixelSize = 512;

  private:
    _TTF_Font* font(int pixelSize);

    std::optional<std::filesystem::path> path_;
    std::map<int, _TTF_Font*> fonts_;
    bool started_ = false;
};

}  // namespace engine

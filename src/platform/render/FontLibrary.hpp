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

// White text, alpha premultiplied, rows from the top down.
struct TextBitmap {
    int width = 0;
    int height = 0;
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
    // Pixel sizes are kept to 1..kMaxPixelSize.
    float measure(std::string_view text, int pixelSize);
    int lineSkip(int pixelSize);
    int lineHeight(int pixelSize);
    // Empty for empty text or when the font is missing.
    TextBitmap render(const std::string& text, int pixelSize);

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

/*
 * Finds one font file, opens it per pixel size on demand and answers measurements and glyph
 * pictures from it. The constructor starts SDL_ttf and looks up the path. The measuring and
 * drawing methods go through font(), which returns null when the library did not start or the path
 * is gone, and they then give zero or an empty result. The destructor closes the cached handles
 * before it shuts SDL_ttf down.
 */
#include "platform/render/FontLibrary.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <system_error>

#include "platform/log/Log.hpp"
#include "platform/render/TextLayout.hpp"

namespace engine {
namespace {

constexpr std::array kFontFolders = {
    REDLINE_SOURCE_RESOURCES "/fonts",
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/dejavu",
    "/usr/share/fonts/TTF",
    "/usr/share/fonts/dejavu-sans-fonts",
    "/usr/local/share/fonts",
};

// Anywhere under the system's font tree, for layouts the list above does not know.
std::optional<std::filesystem::path> search(const std::filesystem::path& root, std::string_view file) {
    // The error_code overloads keep a missing or unreadable folder from throwing; an error ends
    // the walk and the result is empty.
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error))
        if (it->path().filename() == file) return it->path();
    return std::nullopt;
}

// Coverage into premultiplied white.
void copyCoverage(SDL_Surface* rendered, GlyphBitmap& glyph) {
    // Takes over `rendered` and frees it once converted. If the conversion fails, the glyph keeps
    // width 0 and stays blank.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return;
    glyph.width = surface->w;
    glyph.height = surface->h;
    glyph.rgba.resize(static_cast<std::size_t>(surface->w) * surface->h * 4);
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch, which may exceed width x 4 bytes, while the glyph's own
        // pixels are packed without gaps.
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            std::uint8_t alpha = row[x * 4 + 3];
            // White times coverage is the coverage itself, so all four channels get it: alpha 128
            // gives 128, 128, 128, 128.
            std::fill_n(&glyph.rgba[(static_cast<std::size_t>(y) * surface->w + x) * 4], 4, alpha);
            glyph.blank = glyph.blank && alpha == 0;
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
}

}  // namespace

FontLibrary::FontLibrary() {
    if (TTF_Init() != 0) {
        log::error(std::string("ui: the font library does not start (") + TTF_GetError() +
                   "); no text drawn");
        return;
    }
    started_ = true;
    path_ = find(kFontFile);
    if (!path_)
        log::error(std::string("ui: font ") + kFontFile +
                   " not found (install fonts-dejavu-core or put it in resources/fonts); no text drawn");
}

FontLibrary::~FontLibrary() {
    for (auto& [size, font] : fonts_)
        TTF_CloseFont(font);
    if (started_) TTF_Quit();
}

std::optional<std::filesystem::path> FontLibrary::find(std::string_view file) {
    std::error_code error;
    for (const char* folder : kFontFolders) {
        std::filesystem::path candidate = std::filesystem::path(folder) / file;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return search("/usr/share/fonts", file);
}

_TTF_Font* FontLibrary::font(int pixelSize) {
    if (!started_ || !path_) return nullptr;
    // Clamped before the lookup, so sizes 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto [it, inserted] = fonts_.try_emplace(pixelSize, nullptr);
    if (!inserted) return it->second;
    it->second = TTF_OpenFont(path_->c_str(), pixelSize);
    if (!it->second) {
        log::error("ui: font " + path_->string() + " does not open at " + std::to_string(pixelSize) +
                   " px (" + TTF_GetError() + "); no text drawn");
        // Dropping the path turns off every size, those already open too, because font() tests it
        // first; that also keeps the error from being logged again. Open handles stay in fonts_
        // for the destructor.
        path_.reset();
    }
    return it->second;
}

float FontLibrary::measure(std::string_view text, int pixelSize) {
    TTF_Font* f = font(pixelSize);
    if (!f) return 0.0f;
    int width = 0;
    char32_t previous = 0;
    for (char32_t code : decodeUtf8(text)) {
        int advance = 0;
        if (TTF_GlyphMetrics32(f, code, nullptr, nullptr, nullptr, nullptr, &advance) != 0) advance = 0;
        // The first character has no neighbour and takes no kerning. Advances of 10 and 9 with a
        // kerning of -1 between them make 18.
        width += advance + (previous ? TTF_GetFontKerningSizeGlyphs32(f, previous, code) : 0);
        previous = code;
    }
    return static_cast<float>(width);
}

int FontLibrary::lineSkip(int pixelSize) {
    TTF_Font* f = font(pixelSize);
    return f ? TTF_FontLineSkip(f) : 0;
}

int FontLibrary::lineHeight(int pixelSize) {
    TTF_Font* f = font(pixelSize);
    return f ? TTF_FontHeight(f) : 0;
}

int FontLibrary::kerning(char32_t previous, char32_t next, int pixelSize) {
    TTF_Font* f = font(pixelSize);
    return f ? TTF_GetFontKerningSizeGlyphs32(f, previous, next) : 0;
}

GlyphBitmap FontLibrary::glyph(char32_t code, int pixelSize) {
    TTF_Font* f = font(pixelSize);
    GlyphBitmap glyph;
    int minX = 0;
    if (!f || TTF_GlyphMetrics32(f, code, &minX, nullptr, nullptr, nullptr, &glyph.advance) != 0) return {};
    // The surface starts at the glyph's leftmost ink when that is left of the pen.
    glyph.left = std::min(minX, 0);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(f, code, SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        log::warning("ui: character U+" + std::to_string(static_cast<unsigned>(code)) + " does not render (" +
                     TTF_GetError() + ")");
        return {};
    }
    // A space comes through with its advance set and blank still true.
    copyCoverage(rendered, glyph);
    return glyph;
}

}  // namespace engine

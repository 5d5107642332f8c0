#include "platform/render/FontLibrary.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <system_error>

#include "platform/log/Log.hpp"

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
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error))
        if (it->path().filename() == file) return it->path();
    return std::nullopt;
}

TextBitmap toBitmap(SDL_Surface* rendered) {
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return {};
    TextBitmap bitmap{surface->w, surface->h, {}};
    bitmap.rgba.resize(static_cast<std::size_t>(surface->w) * surface->h * 4);
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            // The text is white, so premultiplied every channel is its coverage.
            std::uint8_t alpha = row[x * 4 + 3];
            std::fill_n(&bitmap.rgba[(static_cast<std::size_t>(y) * surface->w + x) * 4], 4, alpha);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return bitmap;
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
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto [it, inserted] = fonts_.try_emplace(pixelSize, nullptr);
    if (!inserted) return it->second;
    it->second = TTF_OpenFont(path_->c_str(), pixelSize);
    if (!it->second) {
        log::error("ui: font " + path_->string() + " does not open at " + std::to_string(pixelSize) +
                   " px (" + TTF_GetError() + "); no text drawn");
        path_.reset();
    }
    return it->second;
}

float FontLibrary::measure(std::string_view text, int pixelSize) {
    TTF_Font* f = font(pixelSize);
    int width = 0, height = 0;
    if (!f || text.empty() || TTF_SizeUTF8(f, std::string(text).c_str(), &width, &height) != 0) return 0.0f;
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

TextBitmap FontLibrary::render(const std::string& text, int pixelSize) {
    TTF_Font* f = font(pixelSize);
    if (!f || text.empty()) return {};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        log::warning(std::string("ui: text '") + text + "' does not render (" + TTF_GetError() + ")");
        return {};
    }
    return toBitmap(rendered);
}

}  // namespace engine

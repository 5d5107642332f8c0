#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/math/Vector.hpp"
#include "platform/render/FontLibrary.hpp"
#include "platform/render/GlTexture.hpp"

namespace engine {

// A character in the atlas: texture coordinates of its top-left and bottom-right edges, its size in
// pixels and where it sits against the pen.
struct AtlasGlyph {
    Vec2 uvTopLeft;
    Vec2 uvBottomRight;
    int width = 0;
    int height = 0;
    int left = 0;
    int advance = 0;
    bool blank = true;
};

// One texture holding every character the UI has drawn (in white, per pixel size) and a white patch
// for plain quads, so labels and panels in a row share one draw. Characters are few, so counters that
// change every frame add nothing once their digits are in. Wrapped lines of labels are cached beside.
class GlGlyphAtlas {
  public:
    static constexpr int kSize = 1024;
    static constexpr std::uint64_t kKeepFrames = 120;

    GlGlyphAtlas();
    ~GlGlyphAtlas();
    GlGlyphAtlas(const GlGlyphAtlas&) = delete;
    GlGlyphAtlas& operator=(const GlGlyphAtlas&) = delete;

    FontLibrary& fonts() { return fonts_; }
    const GlTexture& texture() const { return texture_; }
    // The centre of the white patch.
    Vec2 whiteUv() const;
    // The lines of a label wrapped at maxWidth pixels.
    const std::vector<std::string>& lines(const std::string& text, int pixelSize, int maxWidth);
    // Rendered into the atlas on first use. None once the atlas is full (overflowed() says so): clear it
    // and lay the frame out again.
    const AtlasGlyph* glyph(char32_t code, int pixelSize);
    bool overflowed() const { return overflowed_; }
    // Every character out, the white patch kept.
    void clear();
    // Ends a frame: lines unused for kKeepFrames frames go.
    void endFrame();
    std::size_t glyphCount() const { return glyphs_.size(); }

  private:
    struct Shelf {
        int y;
        int height;
        int x;
    };
    struct Layout {
        std::vector<std::string> lines;
        std::uint64_t usedAt = 0;
    };

    // A free spot of width x height with a texel of space around it, on the first shelf it fits.
    bool place(int width, int height, int& x, int& y);

    FontLibrary fonts_;
    GlTexture texture_;
    std::vector<Shelf> shelves_;
    int nextShelf_ = 0;
    bool overflowed_ = false;
    std::map<std::pair<char32_t, int>, AtlasGlyph> glyphs_;
    std::map<std::tuple<std::string, int, int>, Layout> layouts_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine

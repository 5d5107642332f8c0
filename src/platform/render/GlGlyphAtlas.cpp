/*
 * Packs rendered characters into one texture and caches the wrapped lines of labels. glyph() looks
 * a character up or has the font library render it, asks place() for a spot and copies the pixels
 * there. When no spot is left it sets overflowed_, and the caller must clear() and start the
 * layout again. endFrame() advances the frame count by which old lines are dropped.
 */
#include "platform/render/GlGlyphAtlas.hpp"

#include "platform/render/TextLayout.hpp"

namespace engine {
namespace {

constexpr int kWhite = 4;  // the white patch's side, in the corner

}  // namespace

GlGlyphAtlas::GlGlyphAtlas() {
    texture_ = GlTexture::upload(kSize, kSize, nullptr, true);
    clear();
}

GlGlyphAtlas::~GlGlyphAtlas() {
    texture_.release();
}

Vec2 GlGlyphAtlas::whiteUv() const {
    // Texel 2 of a patch 4 wide, far enough from its edge that linear filtering reads nothing but
    // white.
    return {kWhite * 0.5f / kSize, kWhite * 0.5f / kSize};
}

// Texture coordinates handed out earlier are stale after this. Wrapped lines stay, since they do
// not depend on the atlas.
void GlGlyphAtlas::clear() {
    const std::vector<std::uint8_t> empty(static_cast<std::size_t>(kSize) * kSize * 4, 0);
    const std::vector<std::uint8_t> white(kWhite * kWhite * 4, 255);
    glBindTexture(GL_TEXTURE_2D, texture_.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, empty.data());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWhite, kWhite, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    glyphs_.clear();
    shelves_.clear();
    nextShelf_ = kWhite + 1;
    overflowed_ = false;
}

bool GlGlyphAtlas::place(int width, int height, int& x, int& y) {
    // A shelf takes glyphs from four fifths of its height up to all of it: one of 20 accepts 16 to
    // 20, so little space is lost above short ones.
    for (Shelf& shelf : shelves_)
        if (height <= shelf.height && height * 5 >= shelf.height * 4 && shelf.x + width + 1 <= kSize) {
            x = shelf.x;
            y = shelf.y;
            shelf.x += width + 1;
            return true;
        }
    if (nextShelf_ + height + 1 > kSize || width + 1 > kSize) return false;
    shelves_.push_back({nextShelf_, height, width + 1});
    x = 0;
    y = nextShelf_;
    nextShelf_ += height + 1;
    return true;
}

const AtlasGlyph* GlGlyphAtlas::glyph(char32_t code, int pixelSize) {
    const auto key = std::pair{code, pixelSize};
    if (auto found = glyphs_.find(key); found != glyphs_.end()) return &found->second;
    GlyphBitmap bitmap = fonts_.glyph(code, pixelSize);
    AtlasGlyph glyph;
    glyph.left = bitmap.left;
    glyph.advance = bitmap.advance;
    if (!bitmap.blank) {
        int x = 0, y = 0;
        if (!place(bitmap.width, bitmap.height, x, y)) {
            overflowed_ = true;
            return nullptr;
        }
        glBindTexture(GL_TEXTURE_2D, texture_.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bitmap.width, bitmap.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        bitmap.rgba.data());
        glyph.uvTopLeft = {static_cast<float>(x) / kSize, static_cast<float>(y) / kSize};
        glyph.uvBottomRight = {static_cast<float>(x + bitmap.width) / kSize,
                               static_cast<float>(y + bitmap.height) / kSize};
        glyph.width = bitmap.width;
        glyph.height = bitmap.height;
        glyph.blank = false;
    }
    // Map nodes do not move, so the pointer holds until clear().
    return &glyphs_.emplace(key, glyph).first->second;
}

const std::vector<std::string>& GlGlyphAtlas::lines(const std::string& text, int pixelSize, int maxWidth) {
    auto [it, inserted] = layouts_.try_emplace({text, pixelSize, maxWidth});
    if (inserted)
        it->second.lines = wrapLines(text, static_cast<float>(maxWidth),
                                     [&](std::string_view run) { return fonts_.measure(run, pixelSize); });
    it->second.usedAt = frame_;
    return it->second.lines;
}

void GlGlyphAtlas::endFrame() {
    ++frame_;
    overflowed_ = false;
    // Lines last used in frame 100 stay at frame 220 and go at 221.
    std::erase_if(layouts_, [&](const auto& item) { return frame_ - item.second.usedAt > kKeepFrames; });
}

}  // namespace engine

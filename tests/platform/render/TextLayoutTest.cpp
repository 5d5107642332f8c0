/*
 * Covers how text is split, placed, decoded and turned into glyphs. The layout tests use a made-up
 * measure in place of a font, so their results don't depend on what is installed. The font tests
 * load the real font file and are skipped where it is missing.
 */
#include "platform/render/TextLayout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/FontLibrary.hpp"

namespace {

using namespace engine;
using Lines = std::vector<std::string>;

// Counts bytes, not letters, which is the same for the plain ASCII used in the wrapping cases:
// "one two" is 70 wide.
float tenPerByte(std::string_view text) {
    return 10.0f * static_cast<float>(text.size());
}

TEST(TextLayout, WrapsBetweenWordsWithinTheWidth) {
    struct Case {
        const char* text;
        float width;
        Lines lines;
    };
    // A width of 0 means no wrapping. A line that fits exactly stays whole, as "one two" does in
    // 70, and a word wider than the limit gets its own line uncut. Line breaks in the text always
    // split, and empty lines are kept.
    const Case cases[] = {
        {"one two three", 0.0f, {"one two three"}},
        {"one two three", 75.0f, {"one two", "three"}},
        {"one two three", 70.0f, {"one two", "three"}},
        {"one two three", 40.0f, {"one", "two", "three"}},
        {"unbreakable word", 50.0f, {"unbreakable", "word"}},
        {"first\nsecond line", 200.0f, {"first", "second line"}},
        {"a\n\nb", 200.0f, {"a", "", "b"}},
        {"", 100.0f, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrapLines(c.text, c.width, tenPerByte), c.lines) << c.text << " in " << c.width;
}

// The arguments are the content's size, then the box's. Lefts share out the spare 100 - 40 = 60.
// Tops are measured upwards from the box's bottom, so a block 20 high has its top at 100, 60 or
// 20.
TEST(TextLayout, AlignsLinesAcrossAndBlocksDown) {
    EXPECT_FLOAT_EQ(alignedLeft(TextAnchor::UpperLeft, 40, 100), 0);
    EXPECT_FLOAT_EQ(alignedLeft(TextAnchor::MiddleCenter, 40, 100), 30);
    EXPECT_FLOAT_EQ(alignedLeft(TextAnchor::LowerRight, 40, 100), 60);
    EXPECT_FLOAT_EQ(alignedTop(TextAnchor::UpperCenter, 20, 100), 100);
    EXPECT_FLOAT_EQ(alignedTop(TextAnchor::MiddleRight, 20, 100), 60);
    EXPECT_FLOAT_EQ(alignedTop(TextAnchor::LowerLeft, 20, 100), 20);
}

TEST(TextLayout, DecodesUtf8AndMarksBrokenBytes) {
    EXPECT_EQ(decodeUtf8("aİğ€😀"), U"aİğ€😀");
    // C4 opens a two-byte letter, but the text ends before the second byte.
    EXPECT_EQ(decodeUtf8("a\xC4"), U"a\uFFFD");
    // Split in two literals because a hex escape would take the b as a further digit. FF never
    // occurs in UTF-8; only that byte is replaced and the b survives.
    EXPECT_EQ(decodeUtf8("\xFF"
                         "b"),
              U"\uFFFDb");
}

TEST(FontLibrary, EveryTurkishLetterHasItsOwnGlyph) {
    FontLibrary fonts;
    if (!fonts.available()) GTEST_SKIP() << FontLibrary::kFontFile << " is not installed";
    // A code point the font lacks draws its stand-in box; a real letter must not look like that.
    const GlyphBitmap missing = fonts.glyph(U'\U0010FFFD', 24);
    for (char32_t letter : U"ğüşıöçİĞÜŞÖÇ") {
        // The loop over a literal also visits its closing zero, which is no letter.
        if (!letter) break;
        GlyphBitmap glyph = fonts.glyph(letter, 24);
        EXPECT_FALSE(glyph.blank) << static_cast<unsigned>(letter);
        EXPECT_NE(glyph.rgba, missing.rgba) << static_cast<unsigned>(letter);
        EXPECT_GT(glyph.advance, 0) << static_cast<unsigned>(letter);
    }
    EXPECT_NE(fonts.glyph(U'I', 24).rgba, fonts.glyph(U'İ', 24).rgba) << "the dot above";
    EXPECT_NE(fonts.glyph(U'i', 24).rgba, fonts.glyph(U'ı', 24).rgba) << "the dotless i";
}

TEST(FontLibrary, GlyphsAreWhiteWithPremultipliedCoverageAndMeasureByTheirAdvances) {
    FontLibrary fonts;
    if (!fonts.available()) GTEST_SKIP() << FontLibrary::kFontFile << " is not installed";
    GlyphBitmap g = fonts.glyph(U'ğ', 20);
    ASSERT_GT(g.width, 0);
    EXPECT_EQ(g.height, fonts.lineHeight(20));
    bool solid = false;
    for (std::size_t i = 0; i < g.rgba.size(); i += 4) {
        // White times coverage equals the coverage, so red and alpha must match in every pixel.
        EXPECT_EQ(g.rgba[i], g.rgba[i + 3]);
        solid = solid || g.rgba[i + 3] == 255;
    }
    EXPECT_TRUE(solid);
    EXPECT_TRUE(fonts.glyph(U' ', 20).blank);
    const GlyphBitmap a = fonts.glyph(U'A', 20), v = fonts.glyph(U'V', 20);
    EXPECT_FLOAT_EQ(fonts.measure("AV", 20),
                    static_cast<float>(a.advance + v.advance + fonts.kerning(U'A', U'V', 20)));
    EXPECT_FLOAT_EQ(fonts.measure("", 20), 0.0f);
}

}  // namespace

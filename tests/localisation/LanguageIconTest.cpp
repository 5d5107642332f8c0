/*
 * Checks that a PNG file's bytes are turned into a sprite, and that damaged bytes are refused with
 * a logged reason and a null handle. The damaged inputs are made from the shipped English icon, so
 * each differs from a good file in one known way.
 */
#include "localisation/LanguageIcon.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/log/Log.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads from the source tree. A file that cannot be opened gives an empty vector, which the
// decoding test then reports as a null icon.
Bytes shippedIcon() {
    std::ifstream in(std::filesystem::path(REDLINE_SOURCE_RESOURCES) / "LanguageIcons" / "EN.png",
                     std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The shipped icon with its first IDAT chunk claiming `length` bytes.
Bytes withIdatLength(Bytes png, std::uint32_t length) {
    const std::string text(png.begin(), png.end());
    const std::size_t type = text.find("IDAT");
    EXPECT_NE(type, std::string::npos);
    // A PNG chunk stores its length in the four bytes before its type, highest byte first:
    // 0x40000000 is written as 40 00 00 00.
    for (int i = 0; i < 4; ++i)
        png[type - 4 + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    return png;
}

TEST(LanguageIcon, TheShippedIconDecodes) {
    engine::SpriteHandle icon = game::decodeLanguageIcon(shippedIcon(), "LanguageIcons/EN");
    ASSERT_NE(icon, nullptr);
    EXPECT_GT(icon->width, 0);
    EXPECT_EQ(icon->pixels.size(), static_cast<std::size_t>(icon->width) * icon->height * 4);
}

// A few bytes that claim a chunk of a gigabyte made the decoder reserve two gigabytes before it found
// the data missing.
TEST(LanguageIcon, AChunkLongerThanTheFileIsRefusedBeforeItIsRead) {
    const Bytes shipped = shippedIcon();
    struct Case {
        const char* what;
        Bytes png;
        const char* reason;
    };
    for (const Case& c :
         {Case{"empty", {}, "no PNG signature"},
          Case{"a gigabyte", withIdatLength(shipped, 0x40000000u), "runs past the end"},
          Case{"cut short", Bytes(shipped.begin(), shipped.begin() + 60), "runs past the end"},
          Case{"no signature", Bytes(shipped.begin() + 8, shipped.end()), "no PNG signature"}}) {
        // A new capture for each case, so a reason logged by an earlier one cannot satisfy this
        // check.
        engine::log::Capture log;
        EXPECT_EQ(game::decodeLanguageIcon(c.png, "LanguageIcons/XX"), nullptr) << c.what;
        EXPECT_TRUE(log.contains("icon 'LanguageIcons/XX'")) << c.what;
        EXPECT_TRUE(log.contains(c.reason)) << c.what;
    }
}

}  // namespace

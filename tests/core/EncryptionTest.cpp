/*
 * Checks the text scrambler from both ends: its output is tested for length, layout and
 * randomness, and its decoder is compared with a slow reference loop kept here. Scrambling writes
 * the characters last first and puts one filler after the first, two after the second and so on;
 * decoding steps over those growing gaps. The character splitter underlies both, since lengths and
 * reversal count UTF-8 characters, a malformed byte counting as one. The random inputs come from
 * fixed seeds, so a failing text comes up again on the next run.
 */
#include "core/Encryption.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace {

using game::Encryption;

// The scrambler's decoding loop exactly as defined, copies and all, to hold the fast one against.
std::string literalDecrypt(std::string_view value) {
    std::vector<std::string> w;
    for (std::string_view character : Encryption::characters(value))
        w.emplace_back(character);
    size_t i = 0;
    std::vector<std::string> o;
    // Step i takes the character at index i, then drops i + 1 characters from the front.
    // "c1b23a456" gives c and leaves "1b23a456", gives b at index 1 and leaves "23a456", gives a
    // at index 2 and leaves "456"; i is now 3, so the loop ends and the last fillers go unread.
    while (i < w.size()) {
        o.push_back(w[i]);
        i += 1;
        w.erase(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(i));
    }
    std::string result;
    for (auto it = o.rbegin(); it != o.rend(); ++it)
        result += *it;
    return result;
}

bool isValidUtf8(std::string_view text) {
    // The splitter hands a malformed byte back on its own, while a valid non-ASCII character has
    // at least two bytes, so a lone byte from 0x80 up means invalid text.
    for (std::string_view character : Encryption::characters(text))
        if (character.size() == 1 && static_cast<unsigned char>(character[0]) >= 0x80) return false;
    return true;
}

// Texts of random bytes, leaning towards pieces of valid UTF-8 so that both paths are walked.
std::string randomText(std::mt19937& random, size_t maxLength) {
    static const std::vector<std::string> pieces = {"a", "Z", "0",    "ı",    "İ",   "ş",
                                                    "€", "🚗", "\xC3", "\x80", "\xFF"};
    std::string text;
    // Counts pieces, not bytes: a piece can add up to four bytes, and 0 gives an empty text.
    size_t length = random() % (maxLength + 1);
    for (size_t i = 0; i < length; ++i) {
        if (random() % 2)
            text += pieces[random() % pieces.size()];
        else
            text += static_cast<char>(random() % 256);
    }
    return text;
}

TEST(Encryption, RoundTripsEveryLengthAndGrowsAsNPlusTriangle) {
    const std::vector<std::string> texts = {
        "",    "a",           "ab",           "750",        "Purchased",
        "0.2", "-2147483648", "ığüşöçİĞÜŞÖÇ", "Türkçe 🚗 €", std::string(300, 'q'),
    };
    for (const std::string& text : texts) {
        const size_t n = Encryption::characters(text).size();
        const std::string first = Encryption::Encrypt(text);
        const std::string second = Encryption::Encrypt(text);
        EXPECT_EQ(Encryption::characters(first).size(), n + n * (n + 1) / 2) << text;
        EXPECT_EQ(Encryption::Decrypt(first), text);
        EXPECT_EQ(Encryption::Decrypt(second), text);
        EXPECT_TRUE(isValidUtf8(first)) << text;
    }
    EXPECT_EQ(Encryption::Encrypt(""), "");
    EXPECT_EQ(Encryption::Encrypt("x").size(), 2u);
    // Nine letters need 1 + 2 + ... + 9 = 45 fillers, and 9 + 45 = 54.
    EXPECT_EQ(Encryption::Encrypt("Purchased").size(), 54u);
}

// '?' stands for any alphabet character.
bool matchesPattern(std::string_view text, std::string_view pattern) {
    if (text.size() != pattern.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool filler = Encryption::alphabet.find(text[i]) != std::string_view::npos;
        if (pattern[i] == '?' ? !filler : text[i] != pattern[i]) return false;
    }
    return true;
}

TEST(Encryption, PutsTheCharactersLastFirstWithGrowingFillers) {
    // The fillers are random, so the layout is checked on many draws instead of one lucky one.
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(matchesPattern(Encryption::Encrypt("abc"), "c?b??a???"));
    const std::string turkish = Encryption::Encrypt("ığ");
    EXPECT_EQ(turkish.substr(0, 2), "ğ");
    // The first letter takes bytes 0 and 1 and its single filler byte 2, so the second letter
    // starts at byte 3.
    EXPECT_EQ(turkish.substr(3, 2), "ı");
}

TEST(Encryption, ScramblesTheSameTextDifferentlyEachTime) {
    // Only the 45 random fillers can differ here, which makes two equal results by chance
    // practically impossible.
    EXPECT_NE(Encryption::Encrypt("Purchased"), Encryption::Encrypt("Purchased"));
    EXPECT_NE(Encryption::Encrypt("Completed"), "Completed");
}

TEST(Encryption, DrawsExactlyTheFirst61AlphabetCharacters) {
    EXPECT_EQ(Encryption::alphabet.size(), 62u);
    EXPECT_EQ(std::set<char>(Encryption::alphabet.begin(), Encryption::alphabet.end()).size(), 62u);
    // With even draws each of the 61 characters comes up about 328 times, so a missing one points
    // to a wrong range, not to bad luck.
    const std::string drawn = Encryption::randomChar(20000);
    EXPECT_EQ(drawn.size(), 20000u);
    const std::set<char> seen(drawn.begin(), drawn.end());
    const std::set<char> expected(Encryption::alphabet.begin(), Encryption::alphabet.end() - 1);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Encryption::randomChar(0), "");
}

TEST(Encryption, RandomIntStaysInItsHalfOpenRange) {
    std::set<int> seen;
    for (int i = 0; i < 500; ++i)
        seen.insert(Encryption::randomInt(3, 6));
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    // An empty or reversed range has nothing to draw from and gives back its first argument.
    EXPECT_EQ(Encryption::randomInt(4, 4), 4);
    EXPECT_EQ(Encryption::randomInt(9, 2), 9);
}

TEST(Encryption, StrrevReversesCharactersNotBytes) {
    EXPECT_EQ(Encryption::strrev("abc"), "cba");
    EXPECT_EQ(Encryption::strrev(""), "");
    EXPECT_EQ(Encryption::strrev("ığü🚗"), "🚗üğı");
    // Malformed bytes move as single characters. The expected text is written in two parts because
    // a hex escape would take the following a as one more digit.
    EXPECT_EQ(Encryption::strrev("a\xFF\xC3"),
              "\xC3\xFF"
              "a");
}

// An invalid sequence falls apart into one-byte characters, so no byte is lost and the lengths
// still add up to the size of the text.
TEST(Encryption, SplitsUtf8LenientlyIntoCharacters) {
    struct Case {
        std::string text;
        std::vector<size_t> lengths;
    };
    const std::vector<Case> cases = {
        {"a", {1}},
        {"ı", {2}},
        {"€", {3}},
        {"🚗", {4}},
        {"\xC0\xAF", {1, 1}},                // overlong '/'
        {"\xE0\x80\x80", {1, 1, 1}},         // overlong NUL
        {"\xED\xA0\x80", {1, 1, 1}},         // surrogate
        {"\xF4\x90\x80\x80", {1, 1, 1, 1}},  // past U+10FFFF
        {"\xE2\x82", {1, 1}},                // cut short
        {"\xE2\x82"
         "a",
         {1, 1, 1}},
        {"\x80\xBF\xFF\xF5", {1, 1, 1, 1}},
        {"\xF0\x9F\x9A", {1, 1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<size_t> lengths;
        for (std::string_view character : Encryption::characters(c.text))
            lengths.push_back(character.size());
        EXPECT_EQ(lengths, c.lengths) << testing::PrintToString(c.text);
    }
}

TEST(Encryption, DecryptMatchesItsDefinitionOnAnyBytes) {
    std::mt19937 random(20240607);
    for (int i = 0; i < 3000; ++i) {
        const std::string text = randomText(random, 120);
        ASSERT_EQ(Encryption::Decrypt(text), literalDecrypt(text)) << testing::PrintToString(text);
    }
}

// A filler follows each scrambled character, so stray bytes that reversal brings next to each
// other, such as \x80\xC3 turned into \xC3\x80, cannot fuse into one valid character.
TEST(Encryption, RoundTripsArbitraryBytes) {
    std::mt19937 random(99);
    for (int i = 0; i < 100; ++i) {
        const std::string text = randomText(random, 30);
        ASSERT_EQ(Encryption::Decrypt(Encryption::Encrypt(text)), text) << testing::PrintToString(text);
    }
}

}  // namespace

/*
 * Checks letter case changes under the Turkish rules, where dotted and dotless i are two letters:
 * i pairs with İ, and ı with I. transformText takes no language, so English words follow the same
 * rules. upperInvariant is the exception, meant for language codes.
 */
#include "localisation/TextTransform.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::TextTransform;
using game::transformText;

struct Case {
    const char* text;
    TextTransform transform;
    const char* expected;
};

class TextTransformCases : public ::testing::TestWithParam<Case> {};

TEST_P(TextTransformCases, FollowTheTurkishRules) {
    const Case& c = GetParam();
    EXPECT_EQ(transformText(c.text, c.transform), c.expected);
}

// Capitalize also lowers the rest of each word and keeps runs of spaces, so "iki  KELİME" gives
// "İki  Kelime". FirstLetterUpper raises just the first letter of the whole text and lowers what
// follows, so "hELLO wORLD" gives "Hello world". The result can have more letters than the input,
// as ß becomes SS. A transform value the function does not know, here 9, returns the text
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextTransformCases,
    ::testing::Values(Case{"istanbul", TextTransform::UpperCase, "İSTANBUL"},
                      Case{"ırmak", TextTransform::UpperCase, "IRMAK"},
                      Case{"IRMAK", TextTransform::LowerCase, "ırmak"},
                      Case{"İSTANBUL", TextTransform::LowerCase, "istanbul"},
                      Case{"yol tutuş", TextTransform::Capitalize, "Yol Tutuş"},
                      Case{"iki  KELİME", TextTransform::Capitalize, "İki  Kelime"},
                      Case{" baş ve son ", TextTransform::Capitalize, " Baş Ve Son "},
                      Case{"a\tb", TextTransform::Capitalize, "A\tb"},  // only spaces cut words
                      Case{"hELLO wORLD", TextTransform::FirstLetterUpper, "Hello world"},
                      Case{"ığdır", TextTransform::FirstLetterUpper, "Iğdır"},
                      Case{"straße", TextTransform::UpperCase, "STRASSE"},
                      Case{"Çağrı Şükür", TextTransform::Default, "Çağrı Şükür"},
                      Case{"keep Me", static_cast<TextTransform>(9), "keep Me"},
                      // The first unit of a character outside the basic plane is half of it: the
                      // character stays as it was and the rest of the word still changes.
                      Case{"\xF0\x90\x90\xA8"
                           "ABC",
                           TextTransform::FirstLetterUpper,
                           "\xF0\x90\x90\xA8"
                           "abc"}));

TEST(TextTransform, TheEmptyTextStaysEmptyUnderEveryTransform) {
    for (int transform = 0; transform <= 5; ++transform)
        EXPECT_EQ(transformText("", static_cast<TextTransform>(transform)), "") << transform;
}

TEST(TextTransform, LanguageCodesCompareWithoutTurkishRules) {
    EXPECT_EQ(game::upperInvariant("tr"), "TR");
    // Under the Turkish rules "it" would become "İT" and no longer match a code spelled "IT".
    EXPECT_EQ(game::upperInvariant("it"), "IT") << "not İT";
}

}  // namespace

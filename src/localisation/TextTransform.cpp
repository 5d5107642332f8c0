/*
 * Changes the case of UTF-8 text through ICU. transformText converts the text to UTF-16, maps it
 * as a whole or word by word under the locale that localeOf picks for the casing rules, and
 * converts it back. caseRulesFor chooses those rules from a language code, which it first
 * upper-cases with upperInvariant.
 */
#include "localisation/TextTransform.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace game {
namespace {

// Both locales outlive the call, so callers may keep the reference. The Turkish one also serves
// Azerbaijani, as caseRulesFor gives both the same rules.
const icu::Locale& localeOf(CaseRules rules) {
    static const icu::Locale turkish("tr", "TR");
    return rules == CaseRules::Turkish ? turkish : icu::Locale::getRoot();
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Upper-cases the first unit and lower-cases the rest. Both halves are joined again before the text
// leaves UTF-16, so a surrogate pair cut in two comes back whole.
icu::UnicodeString firstUpperRestLower(const icu::UnicodeString& word, const icu::Locale& locale) {
    if (word.isEmpty()) return word;
    icu::UnicodeString first(word, 0, 1);
    icu::UnicodeString rest(word, 1);
    first.toUpper(locale);
    rest.toLower(locale);
    return first + rest;
}

// Only the plain space separates words, and each one is copied: "a  b" has an empty word in the
// middle and keeps both spaces. A letter after a tab or a line break is lower-cased as part of the
// running word.
icu::UnicodeString capitalizeWords(const icu::UnicodeString& text, const icu::Locale& locale) {
    icu::UnicodeString out;
    int32_t start = 0;
    for (;;) {
        int32_t space = text.indexOf(char16_t(u' '), start);
        int32_t end = space < 0 ? text.length() : space;
        out += firstUpperRestLower(icu::UnicodeString(text, start, end - start), locale);
        if (space < 0) return out;
        out += char16_t(u' ');
        start = space + 1;
    }
}

}  // namespace

CaseRules caseRulesFor(std::string_view languageCode) {
    // The root locale turns "tr" into "TR" whatever rules the texts use. The whole code is
    // compared, so "tr-TR" gets the standard rules.
    std::string code = upperInvariant(languageCode);
    return code == "TR" || code == "AZ" ? CaseRules::Turkish : CaseRules::Standard;
}

std::string transformText(std::string_view text, TextTransform transform, CaseRules rules) {
    if (text.empty()) return {};
    const icu::Locale& locale = localeOf(rules);
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
    switch (transform) {
        case TextTransform::UpperCase:
            return toUtf8(unicode.toUpper(locale));
        case TextTransform::LowerCase:
            return toUtf8(unicode.toLower(locale));
        case TextTransform::Capitalize:
            return toUtf8(capitalizeWords(unicode, locale));
        case TextTransform::FirstLetterUpper:
            return toUtf8(firstUpperRestLower(unicode, locale));
        case TextTransform::Default:
            break;
    }
    // Returns the bytes as given instead of the converted text, which could differ where the input
    // is not valid UTF-8.
    return std::string(text);
}

std::string upperInvariant(std::string_view text) {
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
    return toUtf8(unicode.toUpper(icu::Locale::getRoot()));
}

}  // namespace game

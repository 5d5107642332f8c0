#include "localisation/TextTransform.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace game {
namespace {

const icu::Locale& turkish() {
    static const icu::Locale locale("tr", "TR");
    return locale;
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Upper-cases the first unit and lower-cases the rest. Both halves are joined again before the text
// leaves UTF-16, so a surrogate pair cut in two comes back whole.
icu::UnicodeString firstUpperRestLower(const icu::UnicodeString& word) {
    if (word.isEmpty()) return word;
    icu::UnicodeString first(word, 0, 1);
    icu::UnicodeString rest(word, 1);
    first.toUpper(turkish());
    rest.toLower(turkish());
    return first + rest;
}

icu::UnicodeString capitalizeWords(const icu::UnicodeString& text) {
    icu::UnicodeString out;
    int32_t start = 0;
    for (;;) {
        int32_t space = text.indexOf(char16_t(u' '), start);
        int32_t end = space < 0 ? text.length() : space;
        out += firstUpperRestLower(icu::UnicodeString(text, start, end - start));
        if (space < 0) return out;
        out += char16_t(u' ');
        start = space + 1;
    }
}

}  // namespace

std::string transformText(std::string_view text, TextTransform transform) {
    if (text.empty()) return {};
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
    switch (transform) {
        case TextTransform::UpperCase:
            return toUtf8(unicode.toUpper(turkish()));
        case TextTransform::LowerCase:
            return toUtf8(unicode.toLower(turkish()));
        case TextTransform::Capitalize:
            return toUtf8(capitalizeWords(unicode));
        case TextTransform::FirstLetterUpper:
            return toUtf8(firstUpperRestLower(unicode));
        case TextTransform::Default:
            break;
    }
    return std::string(text);
}

std::string upperInvariant(std::string_view text) {
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
    return toUtf8(unicode.toUpper(icu::Locale::getRoot()));
}

}  // namespace game

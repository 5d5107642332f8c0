#pragma once

#include <string>
#include <string_view>

namespace game {

// The case transform a caller asks for when it looks a text up.
enum class TextTransform { Default = 0, UpperCase = 1, LowerCase = 2, Capitalize = 3, FirstLetterUpper = 4 };

// Case conversions always follow the Turkish rules (i <-> İ, ı <-> I), whatever language is shown, so
// that Turkish texts come out right and other languages lose nothing. Characters are UTF-16 units: the
// first letter of a word is its first unit. Values outside the enumeration leave the text unchanged.
std::string transformText(std::string_view text, TextTransform transform);

// Upper case by rules that do not depend on any language; used to compare language codes.
std::string upperInvariant(std::string_view text);

}  // namespace game

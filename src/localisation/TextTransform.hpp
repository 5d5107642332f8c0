#pragma once

#include <string>
#include <string_view>

namespace game {

// The case transform a caller asks for when it looks a text up.
enum class TextTransform { Default = 0, UpperCase = 1, LowerCase = 2, Capitalize = 3, FirstLetterUpper = 4 };

// Whose casing rules a transform follows: the Turkish ones (i <-> İ, ı <-> I) or the standard Unicode ones.
enum class CaseRules { Turkish, Standard };

// Turkish texts (and Azerbaijani ones, which share the dotted and dotless i) take the Turkish rules; every
// other language the standard ones, so an English "handling" upper-cases to HANDLING, not HANDLİNG.
CaseRules caseRulesFor(std::string_view languageCode);

// Characters are UTF-16 units: the first letter of a word is its first unit. Values outside the
// enumeration leave the text unchanged.
std::string transformText(std::string_view text, TextTransform transform,
                          CaseRules rules = CaseRules::Turkish);

// Upper case by rules that do not depend on any language; used to compare language codes.
std::string upperInvariant(std::string_view text);

}  // namespace game

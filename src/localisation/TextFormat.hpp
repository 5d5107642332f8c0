#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace game {

// One value to put into a text: a text as it is, a whole number or a fraction.
class FormatValue {
  public:
    FormatValue(std::string text) : value_(std::move(text)) {}         // NOLINT: values convert on purpose
    FormatValue(std::string_view text) : value_(std::string(text)) {}  // NOLINT
    FormatValue(const char* text) : value_(std::string(text)) {}       // NOLINT
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatValue(T number)
        : value_(static_cast<std::int64_t>(number)) {}                  // NOLINT
    FormatValue(double number) : value_(number) {}                      // NOLINT
    FormatValue(float number) : value_(static_cast<double>(number)) {}  // NOLINT

    // The value written without a pattern: texts as they are, numbers in their shortest exact form.
    std::string plain() const;
    // Numbers by the pattern; a text ignores the pattern.
    std::string formatted(std::string_view pattern) const;

  private:
    std::variant<std::string, std::int64_t, double> value_;
};

// Number patterns: '0' is a digit always shown, '#' a digit shown when significant, a ',' between
// digits groups the whole part by three ("#,##0": 1234567 -> 1,234,567; "0000": 7 -> 0007). Fractions
// are rounded to a whole number first, halves to the even neighbour. A pattern with anything else
// writes the plain number and logs a line.
std::string formatNumber(std::int64_t value, std::string_view pattern);
std::string formatNumber(double value, std::string_view pattern);

// Composite format: "{0}" is the first value, "{1}" the second, "{0:0000}" the first by a number
// pattern, "{{" and "}}" single braces. A placeholder without a value, a malformed one or a stray brace
// is left as it stands, and a value no placeholder uses is dropped; each such template is logged once,
// naming `source` (where the template came from).
std::string formatComposite(std::string_view format, std::span<const FormatValue> values,
                            std::string_view source = "text");

}  // namespace game

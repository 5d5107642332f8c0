/*
 * Turns text templates and number patterns into display text. formatComposite runs a Composer over
 * the template, and the Composer asks each FormatValue it meets for its plain or patterned text.
 * Patterned numbers go through formatNumber, which parses the pattern, reduces the value to the
 * digits of its magnitude and lets applyPattern pad, group and sign them. A faulty template or
 * pattern still yields text, and reportOnce logs the problem.
 */
#include "localisation/TextFormat.hpp"

#include <charconv>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"

namespace game {
namespace {

// A pattern is logged once, however often a label asks for it.
void reportOnce(const std::string& message) {
    // The full message is the key, so the same template with another source or another list of
    // problems is logged again.
    static std::set<std::string> reported;
    if (reported.insert(message).second) engine::log::warning(message);
}

struct NumberPattern {
    // May stay 0, as in "#"; a value of zero then comes out as an empty text.
    std::size_t minimumDigits = 0;
    bool grouped = false;
};

// Reduces a pattern to two facts: "#,##0" gives one minimum digit with grouping, "0000" gives four
// without, and "0#" gives two.
std::optional<NumberPattern> parsePattern(std::string_view pattern) {
    NumberPattern parsed;
    bool placeholderSeen = false;
    for (char c : pattern) {
        if (c == ',') {
            // Only the presence of a ',' counts, not its place: "#,#0" groups by three just as
            // "#,##0" does.
            parsed.grouped = true;
        } else if (c == '0' || c == '#') {
            // Every placeholder from the first '0' on is a digit that is always shown.
            if (c == '0' || parsed.minimumDigits > 0) ++parsed.minimumDigits;
            // Also guards the back() call below: an empty pattern has seen no placeholder, so the
            // test ends before it asks an empty view for its last character.
            placeholderSeen = true;
        } else {
            return std::nullopt;
        }
    }
    // A trailing ',' would divide by a thousand; no text of the game wants that.
    if (!placeholderSeen || pattern.back() == ',') return std::nullopt;
    return parsed;
}

// digits: the magnitude's decimal digits without leading zeros ("" for zero).
std::string applyPattern(std::string digits, bool negative, const NumberPattern& pattern) {
    // Padding comes before grouping so that the added zeros are grouped too: 7 with "0,000"
    // becomes "0007", then "0,007".
    if (digits.size() < pattern.minimumDigits) digits.insert(0, pattern.minimumDigits - digits.size(), '0');
    // Works from the right, so a ',' already put in never shifts the places still to come: for
    // 1234567 the commas go in at 4 and then at 1, and the loop ends with `at` at 1.
    if (pattern.grouped)
        for (std::size_t at = digits.size(); at > 3; at -= 3)
            digits.insert(at - 3, 1, ',');
    // The sign is added last, so it counts neither as a digit to pad nor to group: -7 with "0000"
    // gives "-0007".
    return negative && !digits.empty() ? "-" + digits : digits;
}

// Without a format or precision std::to_chars picks the shortest text that reads back as the same
// double, whatever the locale, so 0.1 stays "0.1".
std::string plainNumber(double value) {
    if (value == 0.0) return "0";  // no "-0"
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

// An empty result for zero leaves the choice to applyPattern: "0" pads it to "0", while "#" writes
// nothing.
std::string digitsOf(std::uint64_t magnitude) {
    if (magnitude == 0) return {};
    char buffer[24];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr);
}

// Expects a value already rounded to a whole number, so the precision of 0 has nothing left to
// round.
std::string digitsOf(double magnitude) {
    if (magnitude == 0.0) return {};
    char buffer[400];  // the largest double written out whole has 309 digits
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, 0);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

// Hands back nullopt for a pattern it has reported, since only the calling overload knows how to
// write its own number plainly.
std::optional<NumberPattern> checkedPattern(std::string_view pattern) {
    std::optional<NumberPattern> parsed = parsePattern(pattern);
    if (!parsed)
        reportOnce("text format: number pattern '" + std::string(pattern) +
                   "' is not one of the supported forms ('0', '#' and ','); writing the number as it is");
    return parsed;
}

struct Placeholder {
    std::size_t index;
    // Absent for "{0}" but present and empty for "{0:}"; the latter still goes to the pattern
    // code, which reports it for a number. The view points into the template.
    std::optional<std::string_view> pattern;
};

// Takes the text between the braces and splits it at the first ':', so any further ':' belongs to
// the pattern.
std::optional<Placeholder> parsePlaceholder(std::string_view item) {
    std::size_t colon = item.find(':');
    std::string_view indexText = item.substr(0, colon);
    Placeholder placeholder{};
    auto [end, error] =
        std::from_chars(indexText.data(), indexText.data() + indexText.size(), placeholder.index);
    // The index must be the whole text before the ':'. "1 ", "x" and "-1" are refused, and so is a
    // number too large for std::size_t.
    if (indexText.empty() || error != std::errc() || end != indexText.data() + indexText.size())
        return std::nullopt;
    if (colon != std::string_view::npos) placeholder.pattern = item.substr(colon + 1);
    return placeholder;
}

// Walks the template once, from at_ to its end, collecting output and problems side by side. It
// only views the template and the values, so both must outlive it. Call run() once, as it moves
// the output away, and read problems() after it.
class Composer {
  public:
    Composer(std::string_view format, std::span<const FormatValue> values)
        : format_(format), values_(values), used_(values.size(), false) {}

    std::string run() {
        while (at_ < format_.size()) {
            char c = format_[at_];
            // Doubled braces are tested before single ones, so "{{0}}" comes out as "{0}" and is
            // not taken for a placeholder.
            if ((c == '{' || c == '}') && at_ + 1 < format_.size() && format_[at_ + 1] == c) {
                out_ += c;
                at_ += 2;
            } else if (c == '{') {
                // Moves at_ past the placeholder, or to the end of the template, so the loop
                // always advances.
                placeholder();
            } else {
                if (c == '}') problems_.push_back("a '}' without its '{'");
                out_ += c;
                ++at_;
            }
        }
        for (std::size_t i = 0; i < used_.size(); ++i)
            if (!used_[i]) problems_.push_back("value " + std::to_string(i) + " has no placeholder");
        return std::move(out_);
    }

    const std::vector<std::string>& problems() const { return problems_; }

  private:
    void placeholder() {
        // The first '}' closes the placeholder, even when another follows: "{0:0}}" is the item
        // "{0:0}" and then a stray '}'.
        std::size_t close = format_.find('}', at_ + 1);
        if (close == std::string_view::npos) {
            problems_.push_back("a '{' without its '}'");
            // The rest can be copied in one go: with no '}' left, no later placeholder could be
            // complete either.
            out_ += format_.substr(at_);
            at_ = format_.size();
            return;
        }
        std::string_view whole = format_.substr(at_, close + 1 - at_);
        at_ = close + 1;
        std::optional<Placeholder> item = parsePlaceholder(whole.substr(1, whole.size() - 2));
        if (!item || item->index >= values_.size()) {
            problems_.push_back(std::string(whole) + (item ? " has no value" : " is not a placeholder"));
            out_ += whole;
            return;
        }
        // Marked only once the index is known to be in range; run() reports the values still
        // unmarked at the end.
        used_[item->index] = true;
        const FormatValue& value = values_[item->index];
        out_ += item->pattern ? value.formatted(*item->pattern) : value.plain();
    }

    std::string_view format_;
    std::span<const FormatValue> values_;
    std::vector<bool> used_;
    std::vector<std::string> problems_;
    std::string out_;
    std::size_t at_ = 0;
};

}  // namespace

std::string FormatValue::plain() const {
    if (const auto* text = std::get_if<std::string>(&value_)) return *text;
    if (const auto* whole = std::get_if<std::int64_t>(&value_)) return std::to_string(*whole);
    // The variant has three alternatives and two are ruled out by now, so std::get cannot throw
    // here.
    return plainNumber(std::get<double>(value_));
}

std::string FormatValue::formatted(std::string_view pattern) const {
    if (const auto* whole = std::get_if<std::int64_t>(&value_)) return formatNumber(*whole, pattern);
    if (const auto* fraction = std::get_if<double>(&value_)) return formatNumber(*fraction, pattern);
    return std::get<std::string>(value_);
}

std::string formatNumber(std::int64_t value, std::string_view pattern) {
    std::optional<NumberPattern> parsed = checkedPattern(pattern);
    if (!parsed) return std::to_string(value);
    // The negation is done unsigned because the smallest int64_t has no positive counterpart: its
    // magnitude, 9223372036854775808, fits only the unsigned type.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return applyPattern(digitsOf(magnitude), value < 0, *parsed);
}

std::string formatNumber(double value, std::string_view pattern) {
    // Settled before the pattern is looked at, since infinities and NaN have no digits to pad or
    // group.
    if (!std::isfinite(value)) {
        reportOnce("text format: a number that is not finite was given to the pattern '" +
                   std::string(pattern) + "'");
        return std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
    }
    std::optional<NumberPattern> parsed = checkedPattern(pattern);
    if (!parsed) return plainNumber(value);
    // The sign is taken from the rounded value, not the given one: -0.4 rounds to zero and is
    // written "0" by the pattern "0", without a '-'.
    double rounded = engine::roundHalfEven(value);
    return applyPattern(digitsOf(std::fabs(rounded)), rounded < 0.0, *parsed);
}

std::string formatComposite(std::string_view format, std::span<const FormatValue> values,
                            std::string_view source) {
    Composer composer(format, values);
    // Must run before problems() is read, because the run is what fills the list.
    std::string text = composer.run();
    if (!composer.problems().empty()) {
        // All problems of one template are joined into a single message, so they take one log line
        // together.
        std::string list;
        for (const std::string& problem : composer.problems())
            list += (list.empty() ? "" : "; ") + problem;
        reportOnce("text format: " + std::string(source) + ": template '" + std::string(format) + "' with " +
                   std::to_string(values.size()) + " value(s): " + list + "; left as it stands");
    }
    return text;
}

}  // namespace game

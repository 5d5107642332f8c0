/*
 * Pins down how numbers and texts are written into templates: formatNumber applies a small set of
 * digit patterns, and formatComposite fills numbered placeholders, each with an optional number
 * pattern after a colon. Tables of cases cover the accepted input and single tests the rejected
 * kind. Input that cannot be applied still gives a usable text, the plain number or the
 * placeholder as written, and the tests look in the log for the reason.
 */
#include "localisation/TextFormat.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/log/Log.hpp"

namespace {

using game::formatComposite;
using game::formatNumber;
using game::FormatValue;

struct NumberCase {
    double value;
    const char* pattern;
    const char* expected;
};

class NumberPatterns : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberPatterns, PadGroupAndRoundHalvesToEven) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(formatNumber(c.value, c.pattern), c.expected) << c.value << " with " << c.pattern;
}

// Halves go to the even neighbour: 1234.5 gives 1,234 but 1235.5 gives 1,236. Zeros in a pattern
// set a least width and not a greatest, so 100 with "00" stays 100. A value that rounds to zero
// loses its sign, so -0.4 gives "00". 1e20 is larger than a 64-bit integer can hold, so a double
// must not be written by way of one.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberPatterns,
    ::testing::Values(NumberCase{1234567, "#,##0", "1,234,567"}, NumberCase{999, "#,##0", "999"},
                      NumberCase{1000, "#,##0", "1,000"}, NumberCase{0, "#,##0", "0"},
                      NumberCase{-1234, "#,##0", "-1,234"}, NumberCase{1234.5, "#,##0", "1,234"},
                      NumberCase{1235.5, "#,##0", "1,236"}, NumberCase{2.5, "0", "2"},
                      NumberCase{3.5, "0", "4"}, NumberCase{-2.5, "0", "-2"}, NumberCase{-0.4, "00", "00"},
                      NumberCase{5.4, "00", "05"}, NumberCase{100, "00", "100"},
                      NumberCase{7, "0000", "0007"}, NumberCase{12345, "0000", "12345"},
                      NumberCase{750, "00000", "00750"}, NumberCase{1e20, "0", "100000000000000000000"}));

TEST(NumberPatterns, WholeNumbersKeepEveryDigit) {
    EXPECT_EQ(formatNumber(std::int64_t{7}, "00"), "07");
    // The smallest value has no positive counterpart in 64 bits, so its digits cannot be had by
    // simply negating it.
    EXPECT_EQ(formatNumber(std::numeric_limits<std::int64_t>::min(), "#,##0"), "-9,223,372,036,854,775,808");
    // As a double this value would round to 9223372036854775808, so whole numbers need a path of
    // their own.
    EXPECT_EQ(formatNumber(std::numeric_limits<std::int64_t>::max(), "0"), "9223372036854775807");
}

TEST(NumberPatterns, AnUnsupportedPatternOrValueWritesThePlainNumberAndLogs) {
    engine::log::Capture log;
    // The fallback neither rounds nor groups: 12.25 keeps both decimals here, and 5000 below gets
    // no comma.
    EXPECT_EQ(formatNumber(12.25, "0.0"), "12.25");
    EXPECT_TRUE(log.contains("'0.0'"));
    EXPECT_EQ(formatNumber(std::int64_t{5000}, "0,"), "5000");
    // Values that are not finite ignore even a supported pattern such as "00".
    EXPECT_EQ(formatNumber(std::numeric_limits<double>::quiet_NaN(), "00"), "NaN");
    EXPECT_EQ(formatNumber(-std::numeric_limits<double>::infinity(), "00"), "-Infinity");
}

struct CompositeCase {
    const char* format;
    std::vector<FormatValue> values;
    const char* expected;
};

class CompositeFormat : public ::testing::TestWithParam<CompositeCase> {};

TEST_P(CompositeFormat, FillsPlaceholders) {
    const CompositeCase& c = GetParam();
    EXPECT_EQ(formatComposite(c.format, c.values), c.expected) << c.format;
}

// Doubled braces stand for one literal brace: in "{{{0}}}" the outer pairs give "{" and "}" and
// the inner part is the placeholder, so "x" becomes "{x}". The rounding is that of formatNumber,
// so 5.5 with "00" gives "06". Without a pattern a number is written in its short form: 5.0f gives
// "5" and 0.1 stays "0.1".
INSTANTIATE_TEST_SUITE_P(
    Cases, CompositeFormat,
    ::testing::Values(CompositeCase{"{0} m", {"km"}, "km m"}, CompositeCase{"{1}-{0}", {"a", "b"}, "b-a"},
                      CompositeCase{"{0}{0}", {"x"}, "xx"}, CompositeCase{"+{0:0000}", {7}, "+0007"},
                      CompositeCase{"{0:#,##0}$", {1234567}, "1,234,567$"},
                      CompositeCase{"{0:00}", {5.5}, "06"},
                      CompositeCase{"{0:0000}", {"00000"}, "00000"},  // a text ignores the pattern
                      CompositeCase{"{0} s", {5.0f}, "5 s"}, CompositeCase{"{0}", {0.1}, "0.1"},
                      CompositeCase{"{{{0}}}", {"x"}, "{x}"}, CompositeCase{"plain", {}, "plain"}));

// The third argument says where the template came from and turns up in the log line. The same
// template is filled twice with the same gap, and just one line may hold both the source and the
// reason.
TEST(CompositeFormat, AnUnmatchedPlaceholderStaysAsItIsAndIsLoggedOnce) {
    engine::log::Capture log;
    const std::vector<FormatValue> one{"a"};
    EXPECT_EQ(formatComposite("{0} and {1}", one, "key 'PAIR'"), "a and {1}");
    EXPECT_EQ(formatComposite("{0} and {1}", one, "key 'PAIR'"), "a and {1}");
    std::size_t reports = 0;
    for (const std::string& line : log.lines())
        if (line.find("PAIR") != std::string::npos && line.find("{1} has no value") != std::string::npos)
            ++reports;
    EXPECT_EQ(reports, 1u);
}

TEST(CompositeFormat, MalformedTemplatesAreKeptAndLogged) {
    struct Case {
        const char* format;
        const char* expected;
        const char* logged;
    };
    const std::vector<FormatValue> one{"v"};
    // A fault does not stop the filling: after the stray brace in "a}b{0}" the placeholder still
    // gets its value, which gives "a}bv". The last case is the reverse, a value that no
    // placeholder uses, where the text is whole and only the log tells.
    for (const Case& c : {Case{"{0", "{0", "without its '}'"}, Case{"a}b{0}", "a}bv", "without its '{'"},
                          Case{"{x}{0}", "{x}v", "{x} is not a placeholder"},
                          Case{"{-1}{0}", "{-1}v", "{-1} is not a placeholder"},
                          Case{"no placeholder", "no placeholder", "value 0 has no placeholder"}}) {
        engine::log::Capture log;
        // The template doubles as the source text, which keeps the reports of the cases apart.
        EXPECT_EQ(formatComposite(c.format, one, c.format), c.expected);
        EXPECT_TRUE(log.contains(c.logged)) << c.format;
    }
}

}  // namespace

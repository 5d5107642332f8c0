/*
 * Hands argument lists straight to parseCommandLine and checks the ParseResult it returns: the
 * options read, and an error text that is empty when the arguments were accepted. The earlier
 * tests cover accepted flags, defaults and the settings one flag brings with it; the table at the
 * end covers refused values and flags that contradict each other. No program is started, so these
 * rules are checked without a window or a save.
 */
#include "app/CommandLine.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(CommandLine, ReadsEveryFlag) {
    ParseResult parsed =
        parseCommandLine({"--headless", "--frames", "60", "--dt", "0.02", "--data-dir", "/tmp/d",
                          "--resources", "/tmp/r", "--scene", "Demo", "--autopilot"});
    // The assertion leaves the test at once on a refusal, so the checks below never judge options
    // from a failed parse.
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.headless);
    EXPECT_TRUE(parsed.options.autopilot);
    EXPECT_EQ(parsed.options.frames, 60);
    EXPECT_FLOAT_EQ(parsed.options.dt, 0.02f);
    EXPECT_EQ(parsed.options.dataDir, "/tmp/d");
    EXPECT_EQ(parsed.options.resourcesDir, "/tmp/r");
    EXPECT_EQ(parsed.options.scene, "Demo");
}

TEST(CommandLine, ReadsTheWindowAndScreenshotFlags) {
    // A screenshot needs a window and --at-frame needs a screenshot, so these flags are given
    // together and without --headless.
    ParseResult parsed = parseCommandLine({"--width", "800", "--height", "600", "--fullscreen", "--quality",
                                           "1", "--screenshot", "/tmp/s.png", "--at-frame", "120"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.width, 800);
    EXPECT_EQ(parsed.options.height, 600);
    EXPECT_TRUE(parsed.options.fullscreen);
    EXPECT_EQ(parsed.options.quality, 1);
    EXPECT_EQ(parsed.options.screenshot, "/tmp/s.png");
    EXPECT_EQ(parsed.options.atFrame, 120);
}

// An empty list is valid. Quality is held as an optional, so "not given" stays distinct from any
// level that could be chosen.
TEST(CommandLine, WindowDefaultsLeaveQualityToTheSettings) {
    Options o = parseCommandLine({}).options;
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_FALSE(o.fullscreen);
    EXPECT_FALSE(o.autopilot);
    EXPECT_FALSE(o.quality.has_value());
    EXPECT_TRUE(o.screenshot.empty());
}

// Zero is a seed like any other and must not be taken for "none given". 4294967295 is the largest
// 32-bit unsigned value, which a signed int could not hold; one more is refused in the table
// below.
TEST(CommandLine, ASeedIsReadWholeAndOnlyASeedGivenIsUsed) {
    EXPECT_FALSE(parseCommandLine({}).options.seed.has_value());
    EXPECT_EQ(parseCommandLine({"--seed", "0"}).options.seed, 0u);
    EXPECT_EQ(parseCommandLine({"--seed", "4294967295"}).options.seed, 4294967295u);
}

// Only the check and a seed are passed: headless, autopilot and the "none" adverts must follow
// from --level-check itself.
TEST(CommandLine, TheLevelCheckRunsHeadlessByAutopilotWithoutAdverts) {
    ParseResult parsed = parseCommandLine({"--level-check", "--seed", "7"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.levelCheck);
    EXPECT_TRUE(parsed.options.headless);
    EXPECT_TRUE(parsed.options.autopilot);
    EXPECT_EQ(parsed.options.ads, "none");
    EXPECT_EQ(parsed.options.seed, 7u);
}

TEST(CommandLine, NamesTheFlagOrValueAtFault) {
    struct Case {
        std::vector<std::string> arguments;
        // A fragment the error must contain, so the wording around it can change without breaking
        // the case.
        std::string mentions;
    };
    for (const Case& c :
         std::vector<Case>{{{"--fly"}, "'--fly'"},
                           {{"--frames"}, "--frames needs a value"},
                           {{"--frames", "ten"}, "'ten' for --frames"},
                           {{"--frames", "-1"}, "'-1' for --frames"},
                           {{"--frames", "12x"}, "'12x' for --frames"},
                           {{"--dt", "0"}, "'0' for --dt"},
                           {{"--dt", "nan"}, "'nan' for --dt"},
                           {{"--dt", "2"}, "'2' for --dt"},
                           {{"--scene", ""}, "for --scene"},
                           {{"--ads", "lots"}, "'lots' for --ads"},
                           {{"--width", "100"}, "'100' for --width"},
                           {{"--height", "tall"}, "'tall' for --height"},
                           {{"--quality", "4"}, "'4' for --quality"},
                           {{"--quality", "0"}, "'0' for --quality"},
                           {{"--at-frame", "0", "--screenshot", "a.png"}, "'0' for --at-frame"},
                           {{"--screenshot", ""}, "for --screenshot"},
                           {{"--at-frame", "5"}, "--at-frame needs --screenshot"},
                           {{"--screenshot", "a.png", "--at-frame", "50", "--frames", "10"},
                            "--frames ends the run before"},
                           {{"--headless", "--screenshot", "a.png"}, "--screenshot needs a window"},
                           {{"--fly\n\x1b[2J"}, "'--fly??[2J'"},
                           {{"--frames", "1\r2"}, "'1?2' for --frames"},
                           {{"--seed", "-1"}, "'-1' for --seed"},
                           {{"--seed", "4294967296"}, "'4294967296' for --seed"},
                           {{"--level-check", "--data-dir", "/home/me"}, "fresh save of its own"},
                           {{"--level-check", "--script", "s.txt"}, "drives by itself"},
                           {{"--level-check", "--ads", "demo"}, "without adverts"}}) {
        ParseResult parsed = parseCommandLine(c.arguments);
        EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << parsed.error;
        // This matters for the arguments that carry a line break themselves: echoed raw, they
        // would split the message.
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << "one line";
    }
}

}  // namespace
}  // namespace app

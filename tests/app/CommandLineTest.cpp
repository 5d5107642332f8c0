#include "app/CommandLine.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(CommandLine, ReadsEveryFlag) {
    ParseResult parsed = parseCommandLine({"--headless", "--frames", "60", "--dt", "0.02", "--data-dir",
                                           "/tmp/d", "--resources", "/tmp/r", "--scene", "Demo"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.headless);
    EXPECT_EQ(parsed.options.frames, 60);
    EXPECT_FLOAT_EQ(parsed.options.dt, 0.02f);
    EXPECT_EQ(parsed.options.dataDir, "/tmp/d");
    EXPECT_EQ(parsed.options.resourcesDir, "/tmp/r");
    EXPECT_EQ(parsed.options.scene, "Demo");
}

TEST(CommandLine, NamesTheFlagOrValueAtFault) {
    struct Case {
        std::vector<std::string> arguments;
        std::string mentions;
    };
    for (const Case& c : std::vector<Case>{{{"--fly"}, "'--fly'"},
                                           {{"--frames"}, "--frames needs a value"},
                                           {{"--frames", "ten"}, "'ten' for --frames"},
                                           {{"--frames", "-1"}, "'-1' for --frames"},
                                           {{"--frames", "12x"}, "'12x' for --frames"},
                                           {{"--dt", "0"}, "'0' for --dt"},
                                           {{"--dt", "nan"}, "'nan' for --dt"},
                                           {{"--dt", "2"}, "'2' for --dt"},
                                           {{"--scene", ""}, "for --scene"}}) {
        ParseResult parsed = parseCommandLine(c.arguments);
        EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << parsed.error;
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << "one line";
    }
}

}  // namespace
}  // namespace app

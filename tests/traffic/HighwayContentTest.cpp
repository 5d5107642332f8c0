/*
 * Checks that the shipped highway description loads without errors, and that a broken one is
 * reported and replaced by the built-in road. The broken ones are made by swapping one piece of a
 * good text, so each case tests one change. An error has to come back in the result and also reach
 * the log.
 */
#include "traffic/HighwayContent.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/log/Log.hpp"
#include "traffic/HighwayFixture.hpp"

namespace {

using game::HighwayContent;

class HighwayContentTest : public testing_support::HighwayFixture {};

TEST_F(HighwayContentTest, TheShippedRoadLoadsClearOfTheCityWithRoomForTraffic) {
    const game::HighwayContentRead read = game::loadHighwayContent();
    EXPECT_TRUE(read.errors.empty());
    EXPECT_GE(read.highway.parts, HighwayContent::kMinParts);
    // The city spans a kilometre or so around the origin.
    EXPECT_GE(read.highway.origin.x - read.highway.halfRoadWidth() - read.highway.vergeWidth, 2000.0f);
}

TEST_F(HighwayContentTest, ABadFieldIsNamedAndTheBuiltInRoadIsUsed) {
    const std::string good = R"({"highway": {"origin": [4000, 0, 0], "parts": 12, "partLength": 100,
        "stripWidth": 3.5, "shoulderWidth": 2.5, "railHeight": 0.8, "vergeWidth": 60, "treesPerPart": 6,
        "polesPerPart": 2}})";
    struct Case {
        std::string from;
        std::string to;
        std::string field;
    };
    for (const Case& c : {Case{"\"parts\": 12", "\"parts\": 7", "'highway.parts'"},
                          Case{"\"partLength\": 100", "\"partLength\": 0", "'highway.partLength'"},
                          Case{"\"stripWidth\": 3.5", "\"stripWidth\": \"wide\"", "'highway.stripWidth'"},
                          Case{"\"origin\": [4000, 0, 0]", "\"origin\": [4000, 0]", "'highway.origin'"},
                          Case{"\"polesPerPart\": 2", "\"polesPerPart\": 2, \"x\": 1", ""},
                          Case{"\"highway\"", "\"road\"", "'highway' is missing"}}) {
        std::string text = good;
        // `from` must occur in the good text: otherwise find() gives npos and replace() throws.
        // Only its first occurrence is swapped.
        text.replace(text.find(c.from), c.from.size(), c.to);
        engine::log::Capture capture;
        const game::HighwayContentRead read = game::parseHighwayContent(text, "content/highway");
        if (c.field.empty()) {
            EXPECT_TRUE(read.errors.empty()) << "an unknown member is no fault";
            continue;
        }
        ASSERT_EQ(read.errors.size(), 1u) << c.to;
        EXPECT_NE(read.errors.front().find("content/highway"), std::string::npos) << read.errors.front();
        EXPECT_NE(read.errors.front().find(c.field), std::string::npos) << read.errors.front();
        EXPECT_TRUE(capture.contains(c.field));
        // Compared with a default-built content and not with numbers, so the built-in road can be
        // changed without touching this test.
        EXPECT_EQ(read.highway.parts, HighwayContent{}.parts);
        EXPECT_EQ(read.highway.partLength, HighwayContent{}.partLength);
    }
    engine::log::Capture capture;
    EXPECT_EQ(game::parseHighwayContent("not json", "content/highway").errors.size(), 1u);
}

}  // namespace

/*
 * Checks how traffic JSON turns into car styles that share the wheels of one shipped car. Most
 * tests build a document with traffic() and style() and parse it against the loaded car list,
 * where the wheels id is looked up. The result carries the accepted styles together with error
 * lines, so a test can check both what was kept and what was reported.
 */
#include "traffic/TrafficContent.hpp"

#include <gtest/gtest.h>

#include <string>

#include "traffic/TrafficFixture.hpp"

namespace game {
namespace {

constexpr const char* kSource = "test/traffic";

// The style text goes into the array as it stands, so a caller can pass several objects joined by
// commas.
std::string traffic(const std::string& wheels, const std::string& style) {
    return R"({"traffic": {"wheels": ")" + wheels + R"(", "styles": [)" + style + "]}}";
}

// A non-empty argument replaces all the fields after the id rather than merging with them, so it
// has to list each one the style needs.
std::string style(const std::string& changed = "") {
    std::string fields = R"("shape": "van", "size": [1.9, 2.0, 4.9], "wheelbase": 3.0, "mass": 1500,)"
                         R"( "maxSpeed": 80, "engineTorque": 560)";
    return R"({"id": "van", )" + (changed.empty() ? fields : changed) + "}";
}

class TrafficContentTest : public testing_support::TrafficFixture {
  protected:
    // The base constructor has installed the resources by the time this initializer runs.
    CarContentList cars = loadCarContent();
};

TEST_F(TrafficContentTest, TheShippedTrafficLoadsWholeWithFiveStylesOnAShippedCarsWheels) {
    const TrafficContent content = loadTrafficContent();
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(content.errors.empty()) << content.errors.front();
    EXPECT_EQ(content.styles.size(), 5u);
    EXPECT_TRUE(cars.find(content.wheels.id));
}

TEST_F(TrafficContentTest, AChassisTakesTheStylesSizeAndFiguresOnTheSharedWheels) {
    const TrafficContent content = parseTrafficContent(traffic("hatch", style()), kSource, cars);
    ASSERT_EQ(content.styles.size(), 1u);
    const CarContent chassis = content.chassis(content.styles[0]);
    EXPECT_FLOAT_EQ(chassis.mass, 1500.0f);
    EXPECT_FLOAT_EQ(chassis.wheelPositions[0].z - chassis.wheelPositions[2].z, 3.0f);
    // 0.95 is half the style's width of 1.9: wheel 1 must end inside the body's side.
    EXPECT_LT(chassis.wheelPositions[1].x + chassis.wheel.radius * 0.35f, 0.95f);
    EXPECT_EQ(chassis.forwardFriction.extremumValue, cars.find("hatch")->forwardFriction.extremumValue);
    EXPECT_EQ(chassis.frontMotor, cars.find("hatch")->frontMotor);
}

TEST_F(TrafficContentTest, BadStylesAreLeftOutWithALineNamingTheField) {
    // Each row spoils one field: an unknown shape, a height of 0.5, a wheelbase as long as the
    // body (3 and 3), a negative mass, and a missing maxSpeed.
    const struct {
        std::string fields;
        std::string field;
    } cases[] = {
        {R"("shape": "bus", "size": [1.9, 2, 4.9], "wheelbase": 3, "mass": 1, "maxSpeed": 1, "engineTorque": 1)",
         "shape"},
        {R"("shape": "van", "size": [1.9, 0.5, 4.9], "wheelbase": 3, "mass": 1, "maxSpeed": 1, "engineTorque": 1)",
         "size"},
        {R"("shape": "van", "size": [1.9, 2, 3], "wheelbase": 3, "mass": 1, "maxSpeed": 1, "engineTorque": 1)",
         "wheelbase"},
        {R"("shape": "van", "size": [1.9, 2, 4.9], "wheelbase": 3, "mass": -1, "maxSpeed": 1, "engineTorque": 1)",
         "mass"},
        {R"("shape": "van", "size": [1.9, 2, 4.9], "wheelbase": 3, "mass": 1, "engineTorque": 1)",
         "maxSpeed"},
    };
    for (const auto& bad : cases) {
        // The bad style comes first, so the good one is kept only if parsing goes on after an
        // error.
        const TrafficContent content =
            parseTrafficContent(traffic("hatch", style(bad.fields) + "," + style()), kSource, cars);
        EXPECT_EQ(content.styles.size(), 1u) << bad.field;
        ASSERT_EQ(content.errors.size(), 1u) << bad.field;
        EXPECT_NE(content.errors[0].find(kSource), std::string::npos);
        EXPECT_NE(content.errors[0].find(bad.field), std::string::npos) << content.errors[0];
    }
}

TEST_F(TrafficContentTest, UnknownWheelsFallBackToTheFirstCarAndABrokenFileGivesNoTraffic) {
    const TrafficContent fallback = parseTrafficContent(traffic("tractor", style()), kSource, cars);
    EXPECT_EQ(fallback.wheels.id, cars.cars.front().id);
    EXPECT_EQ(fallback.styles.size(), 1u);
    ASSERT_EQ(fallback.errors.size(), 1u);
    EXPECT_NE(fallback.errors[0].find("tractor"), std::string::npos);
    // In turn: JSON cut short, no traffic object, and a traffic object without wheels or styles.
    for (const char* broken : {"{", R"({"cars": []})", R"({"traffic": {"styles": []}})"}) {
        const TrafficContent none = parseTrafficContent(broken, kSource, cars);
        EXPECT_TRUE(none.styles.empty()) << broken;
        EXPECT_FALSE(none.errors.empty()) << broken;
    }
}

}  // namespace
}  // namespace game

/*
 * These tests feed the car-list parser the shipped file, broken copies of it and texts that hold
 * no car list, then check both halves of the result: the cars that loaded and the error lines.
 * Broken copies start from the shipped JSON, so one altered field is the sole cause of the
 * expected line. The parser reports through the returned list and the log rather than by throwing,
 * and one bad car does not stop the others.
 */
#include "vehicle/CarContent.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "vehicle/DriveFixture.hpp"

namespace {

using nlohmann::json;

class CarContentTest : public testing_support::DriveFixture {
  protected:
    // The shipped file as JSON, to break one field at a time.
    static json shipped() {
        const std::optional<std::string> text = engine::resources().loadText("content/cars");
        // ASSERT_TRUE cannot be used in a function that returns a value, so a missing file is only
        // recorded here, and the fallback "{}" keeps json::parse from throwing on empty text.
        EXPECT_TRUE(text.has_value());
        return json::parse(text.value_or("{}"));
    }
};

TEST_F(CarContentTest, TheShippedCarLoadsWithAPositiveReverseBandAndGripAboveTheHandBrake) {
    const game::CarContentList list = game::loadCarContent();
    EXPECT_TRUE(list.errors.empty());
    const game::CarContent* coupe = list.find("coupe");
    // This has to be an ASSERT, because the lines below read through the pointer.
    ASSERT_NE(coupe, nullptr);
    EXPECT_GT(coupe->gear.bandWidth(coupe->engineTorque, coupe->gear.ReverseGearRatio), 0.0f);
    EXPECT_GT(coupe->sidewaysFriction.extremumValue, game::Wheels::kHandbrakeExtremum);
    EXPECT_GT(coupe->sidewaysFriction.asymptoteValue, game::Wheels::kHandbrakeAsymptote);
    EXPECT_TRUE(coupe->rearMotor);
}

TEST_F(CarContentTest, ABrokenCarIsLeftOutWithALineNamingTheCarAndTheField) {
    // `field` holds the start of the expected message, not just a field name, and `breakIt` edits
    // the first car in place.
    struct Case {
        const char* field;
        std::function<void(json&)> breakIt;
    };
    const Case cases[] = {
        {"'wheels.rearLeft' is missing", [](json& c) { c["wheels"].erase("rearLeft"); }},
        {"'gearbox.ratios' must hold at least one gear ratio",
         [](json& c) { c["gearbox"]["ratios"] = json::array(); }},
        {"'gearbox.reverse' must be above 0", [](json& c) { c["gearbox"]["reverse"] = 0; }},
        {"'gearbox.reverse' must be above 0", [](json& c) { c["gearbox"]["reverse"] = -4.5; }},
        {"'gearbox.ratios[1]' must be a number above 0", [](json& c) { c["gearbox"]["ratios"][1] = "fast"; }},
        {"'mass' is missing", [](json& c) { c.erase("mass"); }},
        {"'engineTorque' must be above 0", [](json& c) { c["engineTorque"] = 0; }},
        {"'brakePower' must be a number", [](json& c) { c["brakePower"] = "strong"; }},
        {"'forwardFriction.extremumSlip' is missing",
         [](json& c) { c["forwardFriction"].erase("extremumSlip"); }},
        {"'sidewaysFriction.extremumValue' must be above the hand brake's 1",
         [](json& c) { c["sidewaysFriction"]["extremumValue"] = 1.0; }},
        {"'gearbox.type' must be Manuel", [](json& c) { c["gearbox"]["type"] = "Sequential"; }},
        {"'drive' must drive the front or the rear axle",
         [](json& c) {
             // nlohmann turns a braced list of string-first pairs into an object, so this gives an
             // object with both flags false.
             c["drive"] = {{"front", false}, {"rear", false}};
         }},
    };
    for (const Case& c : cases) {
        json document = shipped();
        // The copy is taken before the break, so the spare car stays good. It needs its own id for
        // find() to tell it from the broken one.
        json second = document["cars"][0];
        second["id"] = "spare";
        c.breakIt(document["cars"][0]);
        document["cars"].push_back(second);
        // The capture must exist before the parse to see the line logged during it.
        engine::log::Capture capture;
        const game::CarContentList list = game::parseCarContent(document.dump(), "content/cars");
        ASSERT_EQ(list.errors.size(), 1u) << c.field;
        EXPECT_NE(list.errors[0].find("content/cars: car 'coupe': " + std::string(c.field)),
                  std::string::npos)
            << list.errors[0];
        EXPECT_TRUE(capture.contains(list.errors[0]));
        EXPECT_EQ(list.find("coupe"), nullptr);
        EXPECT_NE(list.find("spare"), nullptr) << "a good car beside a broken one still loads";
    }
}

TEST_F(CarContentTest, AFileThatIsNoCarListOrIsMissingGivesNoCarsAndALine) {
    for (const char* text : {"not json", "[1, 2]", "{\"cars\": 3}"}) {
        const game::CarContentList list = game::parseCarContent(text, "content/cars");
        EXPECT_TRUE(list.cars.empty());
        ASSERT_EQ(list.errors.size(), 1u);
        EXPECT_EQ(list.errors[0], "content/cars: not a JSON object with a 'cars' list");
    }
    // The name asked for becomes the prefix of the error line.
    const game::CarContentList missing = game::loadCarContent("content/none");
    EXPECT_TRUE(missing.cars.empty());
    EXPECT_EQ(missing.errors, std::vector<std::string>{"content/none: not found"});
    // Without an id the car is named by its position counted from 1, so index 0 reads "#1". The
    // other absent fields add no further lines.
    const game::CarContentList noId = game::parseCarContent(R"({"cars": [{"mass": 3}]})", "x");
    EXPECT_EQ(noId.errors, std::vector<std::string>{"x: car #1: 'id' is missing"});
}

}  // namespace

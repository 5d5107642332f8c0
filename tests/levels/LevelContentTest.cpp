/*
 * Feeds level lists as JSON text to the parser and checks both halves of its result: the levels
 * that loaded, in their order, and one error line for each level refused. Test levels start from
 * one valid template and are then spoiled, so an expected error comes from a known change. Ids are
 * checked against each other and against a set of reserved keys, which begins with the save's
 * fixed keys and can be extended from garage JSON. The last test loads the shipped levels and
 * compares each with the one before.
 */
#include "levels/LevelContent.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <set>

#include "platform/log/Log.hpp"
#include "platform/services/Services.hpp"

namespace game {
namespace {

using nlohmann::json;

// Only a label for the error lines: the text is handed over directly and no file of this name is
// read.
constexpr const char* kSource = "test/levels";

// A level that loads, with ids made from `id`.
json withLevel(const std::string& id) {
    // The template has no ids. A test that needs a faulty level changes a copy.
    json level = json::parse(R"({
        "reward": 1000, "playerStartPoint": [0, 0, 0], "playerStartYAngle": 90,
        "freeRideTrafficDensity": 30, "freeRideEarningMoney": false,
        "checkpoint": {"pointList": [[0, 0, 50], [0, 0, 100]], "time": 90, "traffic": 10, "reward": 300},
        "drift": {"driftScore": 2000, "time": 100, "finishPoint": [10, 0, 200], "traffic": 5, "reward": 350},
        "park": {"parkTemplate": {"position": [20, 0, 80], "yAngle": 90, "width": 2.8, "length": 5.4},
                 "pointList": [[0, 0, 40]], "time": 80, "traffic": 12, "reward": 400},
        "highway": {"directions": "DoubleDirection", "time": 120, "distance": 2000, "closeTransition": 5,
                    "traffic": 20, "reward": 450}
    })");
    // merge_patch merges nested objects, so "checkpoint" gains an id and keeps its other fields; a
    // plain assignment would replace the whole object. For "one" the ids are one, one_checkpoint,
    // one_drift, one_park and one_highway.
    level.merge_patch({{"id", id},
                       {"checkpoint", {{"id", id + "_checkpoint"}}},
                       {"drift", {{"id", id + "_drift"}}},
                       {"park", {{"id", id + "_park"}}},
                       {"highway", {{"id", id + "_highway"}}}});
    return level;
}

json document(std::initializer_list<json> levels) {
    // Starts as an array so that an empty list stays [] and does not become null.
    json list = json::array();
    for (const json& level : levels)
        list.push_back(level);
    // The double braces make an object with one key: nlohmann reads a list of pairs that begin
    // with a text as an object.
    return {{"levels", list}};
}

class LevelContentTest : public ::testing::Test {
  protected:
    // Refused levels are logged, and here they are expected, so the echo is off during these tests
    // and back on afterwards.
    LevelContentTest() { engine::log::setEchoToStderr(false); }
    ~LevelContentTest() override { engine::log::setEchoToStderr(true); }

    // Goes through text, so the parser sees a document as it would see a file's content. Tests
    // about garage keys pass their own reserved set.
    LevelContentList parse(const json& content, const ReservedKeys& reserved = fixedSaveKeys()) {
        return parseLevelContent(content.dump(), kSource, reserved);
    }
};

TEST_F(LevelContentTest, AValidLevelKeepsEveryField) {
    const LevelContentList list = parse(document({withLevel("one")}));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(list.errors.empty()) << list.errors.front();
    ASSERT_EQ(list.levels.size(), 1u);
    const Level& level = list.levels[0];
    EXPECT_EQ(level.id, "one");
    EXPECT_FLOAT_EQ(level.playerStartYAngle, 90.0f);
    EXPECT_EQ(level.checkpoint.pointList.size(), 2u);
    EXPECT_FLOAT_EQ(level.checkpoint.pointList[1].z, 100.0f);
    EXPECT_EQ(level.drift.driftScore, 2000);
    EXPECT_FLOAT_EQ(level.drift.finishPoint.x, 10.0f);
    EXPECT_EQ(level.park.id, "one_park");
    EXPECT_FLOAT_EQ(level.park.parkTemplate.length, 5.4f);
    EXPECT_EQ(level.park.traffic, 12);
    EXPECT_EQ(level.highway.directions, HighwayDirections::DoubleDirection);
    EXPECT_EQ(level.highway.closeTransition, 5);
    EXPECT_EQ(level.highway.reward, 450);
    // The active mode does not come from the file; a freshly loaded level has none.
    EXPECT_EQ(level.getActiveMode(), LevelType::Null);
}

TEST_F(LevelContentTest, ABadFieldRefusesItsLevelWithALineNamingFileLevelAndField) {
    // `field` is the piece of text the error must contain, and `spoil` makes the single change
    // that causes it.
    struct Case {
        const char* field;
        std::function<void(json&)> spoil;
    };
    const Case cases[] = {
        {"'drift.time' is missing", [](json& l) { l["drift"].erase("time"); }},
        {"'id' is missing", [](json& l) { l.erase("id"); }},
        {"'checkpoint' is missing", [](json& l) { l.erase("checkpoint"); }},
        {"'reward' must be a whole number", [](json& l) { l["reward"] = 1.5; }},
        {"'highway.traffic' must be a whole number", [](json& l) { l["highway"]["traffic"] = "20"; }},
        {"'checkpoint.pointList' must hold at least 2",
         [](json& l) {
             // One point only, one short of the minimum.
             l["checkpoint"]["pointList"] = {{0, 0, 1}};
         }},
        {"'park.pointList[0]'",
         [](json& l) {
             // A point of two numbers where three are needed; the error has to name its place in
             // the list, counted from 0.
             l["park"]["pointList"] = {{0, 1}};
         }},
        {"'highway.directions'", [](json& l) { l["highway"]["directions"] = "Sideways"; }},
        {"'drift.driftScore' must be from 1", [](json& l) { l["drift"]["driftScore"] = 0; }},
        {"'park.traffic' must be from 0 to 59", [](json& l) { l["park"]["traffic"] = 60; }},
        {"'park.time' must be from 1", [](json& l) { l["park"]["time"] = 0; }},
        {"'freeRideEarningMoney' must be true or false", [](json& l) { l["freeRideEarningMoney"] = 1; }},
        {"'park.parkTemplate.position' must be a list of three numbers",
         [](json& l) { l["park"]["parkTemplate"]["position"] = "here"; }},
        {"'highway.id' must be a non-empty text", [](json& l) { l["highway"]["id"] = ""; }},
    };
    for (const Case& c : cases) {
        json bad = withLevel("bad");
        c.spoil(bad);
        // Must exist before the parse, so that it catches what the parser logs. The logged line
        // has to be the one returned in errors.
        engine::log::Capture log;
        // The bad level stands between two good ones, to show that it takes neither with it.
        // Levels are counted from 1 in the errors, hence "#2".
        const LevelContentList list = parse(document({withLevel("first"), bad, withLevel("last")}));
        ASSERT_EQ(list.levels.size(), 2u) << c.field;
        EXPECT_EQ(list.levels[0].id, "first");
        EXPECT_EQ(list.levels[1].id, "last") << "the levels after a bad one still load, in order";
        ASSERT_EQ(list.errors.size(), 1u) << c.field;
        const std::string& line = list.errors[0];
        EXPECT_NE(line.find(kSource), std::string::npos) << line;
        EXPECT_NE(line.find("#2"), std::string::npos) << line;
        EXPECT_NE(line.find(c.field), std::string::npos) << line;
        EXPECT_TRUE(log.contains(line));
    }
}

TEST_F(LevelContentTest, AnIdAlreadyUsedAnywhereInTheFileRefusesTheLaterLevel) {
    json sharesTask = withLevel("second");
    // Ids of different kinds share one space: a park id may not repeat another level's drift id.
    sharesTask["park"]["id"] = "first_drift";
    json sharesOwn = withLevel("third");
    // The clash may also lie within one level, here between its own id and that of its highway
    // task.
    sharesOwn["highway"]["id"] = "third";
    const LevelContentList list =
        parse(document({withLevel("first"), sharesTask, withLevel("first"), sharesOwn, withLevel("fourth")}));
    ASSERT_EQ(list.levels.size(), 2u);
    EXPECT_EQ(list.levels[0].id, "first");
    EXPECT_EQ(list.levels[1].id, "fourth");
    ASSERT_EQ(list.errors.size(), 3u);
    EXPECT_NE(list.errors[0].find(
                  "'second' (#2): 'park.id' 'first_drift' is already the id of level 'first' (drift.id)"),
              std::string::npos)
        << list.errors[0];
    // The repeated level shares all five ids with the first, yet gives a single line, which names
    // its own id.
    EXPECT_NE(list.errors[1].find("'first' (#3): 'id'"), std::string::npos) << list.errors[1];
    EXPECT_NE(list.errors[2].find("'highway.id' 'third' is already the id of level 'third' (id)"),
              std::string::npos)
        << list.errors[2];
}

TEST_F(LevelContentTest, AnIdThatIsAFixedSaveKeyOrAGarageKeyIsRefused) {
    ReservedKeys reserved = fixedSaveKeys();
    // From this car "red" is reserved as an item id, and "12paint", the car id followed by
    // "paint", as the key of a fitted item.
    reserveGarageIds(R"({"cars": [{"carId": "12", "paints": [{"id": "red"}]}]})", "test/garage", reserved);
    json money = withLevel("a");
    // Each of the four bad levels clashes through one id only, so each error can be tied to its
    // rule.
    money["checkpoint"]["id"] = "104079552";
    json music = withLevel("Music");
    json item = withLevel("b");
    item["drift"]["id"] = "red";
    json fitted = withLevel("12paint");
    const LevelContentList list = parse(document({money, music, item, fitted, withLevel("ok")}), reserved);
    ASSERT_EQ(list.levels.size(), 1u);
    EXPECT_EQ(list.levels[0].id, "ok");
    ASSERT_EQ(list.errors.size(), 4u);
    EXPECT_NE(list.errors[0].find("'checkpoint.id' '104079552' is a fixed key of the save"),
              std::string::npos);
    EXPECT_NE(list.errors[1].find("'id' 'Music' is a fixed key of the save"), std::string::npos);
    EXPECT_NE(list.errors[2].find("'drift.id' 'red' is an item or car id in test/garage"), std::string::npos)
        << list.errors[2];
    EXPECT_NE(list.errors[3].find("'12paint' is a fitted-item key"), std::string::npos) << list.errors[3];
}

// The garage keeps an air suspension's heights under suspension id + car id + "0" (front) or "1" (rear).
TEST_F(LevelContentTest, AnIdThatIsAnAirHeightKeyOfTheGarageIsRefused) {
    ReservedKeys reserved = fixedSaveKeys();
    // The car's id is under "id" here and under "carId" in the test above; both are taken. The two
    // suspensions reserve airvan0, airvan1, lowvan0 and lowvan1.
    reserveGarageIds(R"({"cars": [{"id": "van", "suspensions": [{"id": "air"}, {"id": "low"}]}]})",
                     "test/garage", reserved);
    json rear = withLevel("b");
    rear["park"]["id"] = "lowvan1";
    const LevelContentList list =
        parse(document({withLevel("airvan0"), rear, withLevel("vanair0")}), reserved);
    ASSERT_EQ(list.levels.size(), 1u);
    // "vanair0" holds the same parts with the car first, so it is no height key and stays allowed.
    // The order of the parts matters.
    EXPECT_EQ(list.levels[0].id, "vanair0");
    ASSERT_EQ(list.errors.size(), 2u);
    EXPECT_NE(list.errors[0].find("'id' 'airvan0' is an air-height key"), std::string::npos)
        << list.errors[0];
    EXPECT_NE(list.errors[1].find("'park.id' 'lowvan1' is an air-height key"), std::string::npos)
        << list.errors[1];
}

TEST_F(LevelContentTest, AFileThatIsNoLevelListOrIsMissingGivesNoLevelsAndOneLine) {
    // In turn: empty text, cut-off JSON, a list at the top, "levels" that is no list, and a key
    // that is not "levels". Each must end in a single error and not in an exception.
    for (const char* text : {"", "{", "[]", R"({"levels": 3})", R"({"level": []})"}) {
        const LevelContentList list = parseLevelContent(text, kSource, fixedSaveKeys());
        EXPECT_TRUE(list.levels.empty()) << text;
        ASSERT_EQ(list.errors.size(), 1u) << text;
        EXPECT_NE(list.errors[0].find(kSource), std::string::npos);
    }
    // Here the path is really opened, and the error must name it.
    const LevelContentList missing = loadLevelContent("content/no_such_levels");
    EXPECT_TRUE(missing.levels.empty());
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_NE(missing.errors[0].find("content/no_such_levels"), std::string::npos);
}

TEST_F(LevelContentTest, TheShippedLevelsLoadCleanAndGetHarder) {
    const LevelContentList list = loadLevelContent();
    ASSERT_TRUE(list.errors.empty()) << list.errors.front();
    ASSERT_GE(list.levels.size(), 5u);
    // Collects the ids of all levels and tasks; insert reports false for one already there, which
    // would be a duplicate.
    std::set<std::string> ids;
    for (std::size_t i = 0; i < list.levels.size(); ++i) {
        const Level& level = list.levels[i];
        for (const std::string* id :
             {&level.id, &level.checkpoint.id, &level.drift.id, &level.park.id, &level.highway.id})
            EXPECT_TRUE(ids.insert(*id).second) << *id;
        // The first level has nothing to be compared with. This stands after the id check so that
        // its ids are still collected.
        if (i == 0) continue;
        const Level& previous = list.levels[i - 1];
        // Comparing neighbours is enough: if each step rises, the whole list does. Reward, drift
        // score and close passes must rise strictly.
        EXPECT_GT(level.reward, previous.reward) << level.id;
        EXPECT_GT(level.drift.driftScore, previous.drift.driftScore) << level.id;
        EXPECT_GT(level.highway.closeTransition, previous.highway.closeTransition) << level.id;
        // Equal is allowed here, so two levels in a row may have the same number of checkpoints,
        // but not fewer.
        EXPECT_GE(level.checkpoint.pointList.size(), previous.checkpoint.pointList.size()) << level.id;
        // Longer runs get more time; the level check shows the spare time shrinking level to level.
        EXPECT_GE(level.highway.distance, previous.highway.distance) << level.id;
    }
}

}  // namespace
}  // namespace game

/*
 * Checks how content files are refused, first as a whole and then field by field. Text that is
 * nested too deeply or is not JSON is turned down by the parser, which gives a document that tests
 * false and holds the problem. In a document that parses, reading an unfit field throws a
 * FieldError whose text names the field by its path. The loaders for cars, garage and levels are
 * run on the same kind of deeply nested text to show that they share the first check.
 */
#include "core/ContentReader.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "garage/GarageContent.hpp"
#include "levels/LevelContent.hpp"
#include "platform/log/Log.hpp"
#include "vehicle/CarContent.hpp"

namespace {

using game::content::kMaxDepth;

// A list of `depth` nested lists inside the content's own list, as a damaged or hostile file has it.
std::string nested(const std::string& listKey, int depth) {
    // The outer object and its list add two levels, so a depth of 62 makes 64 in all.
    return "{\"" + listKey + "\": [" + std::string(depth, '[') + std::string(depth, ']') + "]}";
}

class ContentReaderTest : public ::testing::Test {
  protected:
    // The refusals provoked here are expected, so they are kept off stderr; the destructor turns
    // the echo on again for tests that follow in the same process.
    ContentReaderTest() { engine::log::setEchoToStderr(false); }
    ~ContentReaderTest() override { engine::log::setEchoToStderr(true); }
};

// Every loader goes through the one reader, so each refuses the file with the same line and walks nothing.
TEST_F(ContentReaderTest, DeepNestingIsRefusedByEveryLoaderWithALineNamingTheFile) {
    // Gives loaders with different signatures one shape, from text to error lines, so that a
    // single loop can check them all.
    struct Loader {
        const char* listKey;
        std::function<std::vector<std::string>(const std::string&)> errorsOf;
    };
    const Loader loaders[] = {
        {"cars", [](const std::string& text) { return game::parseCarContent(text, "content/cars").errors; }},
        {"cars",
         [](const std::string& text) { return game::parseGarageContent(text, "content/garage").errors; }},
        {"levels",
         [](const std::string& text) {
             return game::parseLevelContent(text, "content/levels", game::fixedSaveKeys()).errors;
         }},
        {"cars",
         [](const std::string& text) {
             // The lines are taken from the log here, not from a result, so the capture has to be
             // in place before the call.
             engine::log::Capture log;
             game::ReservedKeys keys;
             game::reserveGarageIds(text, "content/garage", keys);
             return log.lines();
         }},
    };
    for (const Loader& loader : loaders) {
        // About the 60 KB garage that used to overflow the stack at start, and far more.
        for (int depth : {30'000, 200'000}) {
            const std::vector<std::string> errors = loader.errorsOf(nested(loader.listKey, depth));
            // Exactly one line is allowed. It is an ASSERT because the checks below read
            // errors[0], which an empty list does not have.
            ASSERT_EQ(errors.size(), 1u) << loader.listKey << " " << depth;
            EXPECT_NE(errors[0].find("content/"), std::string::npos) << errors[0];
            // The 64 is spelled out, so a change to kMaxDepth needs this text changed too.
            EXPECT_NE(errors[0].find("nests deeper than 64 levels"), std::string::npos) << errors[0];
        }
    }
}

TEST_F(ContentReaderTest, NestingUpToTheBoundIsRead) {
    // The content's own object and list are two levels.
    const game::content::Document kept = game::content::parse(nested("cars", kMaxDepth - 2));
    EXPECT_TRUE(kept) << kept.problem;
    // One more inner list makes 65 levels, the first depth to be refused.
    const game::content::Document refused = game::content::parse(nested("cars", kMaxDepth - 1));
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.problem, "nests deeper than 64 levels");
    EXPECT_EQ(game::content::parse("{").problem, "not JSON");
}

TEST_F(ContentReaderTest, AFieldErrorNamesTheFieldByItsPath) {
    struct Case {
        const char* json;
        std::function<void(const game::content::Object&)> read;
        const char* line;
    };
    using game::content::Object;
    // Several inputs sit at the edge of a number type. 18446744073709551615 is the largest
    // unsigned 64-bit value and must be reported as written, not wrapped to -1. 2147483647 is the
    // top of a 32-bit int, the upper end when only a lower bound is given. 1e300 fits a double but
    // not a float, whose limit is about 3.4e38.
    const Case cases[] = {
        {R"({"a": {"b": [1, "x"]}})", [](const Object& o) { o["a"].object()["b"][1].number(); },
         "'a.b[1]' must be a number"},
        {R"({"a": {}})", [](const Object& o) { o["a"].object()["b"]; }, "'a.b' is missing"},
        {R"({"n": 18446744073709551615})", [](const Object& o) { o["n"].whole(0, 10); },
         "'n' must be from 0 to 10, is 18446744073709551615"},
        {R"({"n": -3})", [](const Object& o) { o["n"].atLeast(0); },
         "'n' must be from 0 to 2147483647, is -3"},
        {R"({"f": 1e300})", [](const Object& o) { o["f"].positive(); }, "'f' is out of range"},
        {R"({"k": "C"})",
         [](const Object& o) {
             o["k"].choice({std::pair{std::string_view("A"), 1}, std::pair{std::string_view("B"), 2}});
         },
         "'k' must be A or B"},
        {R"({"l": []})", [](const Object& o) { o["l"].list(1, "item"); }, "'l' must hold at least one item"},
        {R"({"l": [[0, 0, 0]]})", [](const Object& o) { o["l"].list(2, "point"); },
         "'l' must hold at least 2 points"},
        {R"({"v": [1, 2]})", [](const Object& o) { o["v"].vector(); }, "'v' must be a list of three numbers"},
        {R"({"t": ""})", [](const Object& o) { o["t"].nonEmptyText(); }, "'t' must be a non-empty text"},
    };
    for (const Case& c : cases) {
        const game::content::Document document = game::content::parse(c.json);
        // The JSON itself must be sound, so that the error can come only from reading the field.
        ASSERT_TRUE(document) << c.json;
        try {
            c.read(Object(document.json, ""));
            // Reached only when the read throws nothing; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << c.json << " read without an error";
        } catch (const game::content::FieldError& error) {
            // The expected line may be just part of the message, which leaves room for text around
            // it.
            EXPECT_NE(std::string(error.what()).find(c.line), std::string::npos) << error.what();
        }
    }
}

}  // namespace

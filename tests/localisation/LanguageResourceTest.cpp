// The shipped collection: complete in every language for every key the game asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "localisation/LanguageDataManager.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/services/Services.hpp"

namespace {

namespace fs = std::filesystem;
using game::LanguageDataManager;
using game::TextTransform;

// Looked up by the game's code with a literal key (the callers may still be on their way).
const std::vector<std::string> kKeysOfTheCode = {"ADD_TIME",
                                                 "BOUGHT_THE_CAR_MESSAGE",
                                                 "BUY",
                                                 "BUY_WITH_VALUE",
                                                 "CANCEL",
                                                 "CHECKPOINT",
                                                 "CITY",
                                                 "CLOSE_OVERTAKES_WITH_VALUE",
                                                 "CONGRATULATIONS",
                                                 "CRASH_FAILED",
                                                 "DEFICIENT_MONEY_QUESTION",
                                                 "DISTANCE_WITH_VALUE",
                                                 "DONE",
                                                 "DRIFT",
                                                 "FREE_RIDE",
                                                 "GAME_CLOSING_QUESTION",
                                                 "HIGHWAY",
                                                 "LEVEL_WITH_VALUE",
                                                 "MODIFICATION_WARNING",
                                                 "MONEY_WITH_VALUE",
                                                 "NO",
                                                 "ONE_WAY",
                                                 "TWO_WAY",
                                                 "OPEN_GARAGE_QUESTION",
                                                 "OVERTAKE_FAILED",
                                                 "PARK",
                                                 "PROGRESS_NOT_SAVED_MESSAGE",
                                                 "REPAIR_CAR",
                                                 "REWARD_WITH_VALUE",
                                                 "PAINT",
                                                 "SPOILER",
                                                 "ROOF",
                                                 "SAVE_FAILED_MESSAGE",
                                                 "RIM",
                                                 "ENGINE",
                                                 "HANDLING",
                                                 "BRAKE",
                                                 "SUSPENSION",
                                                 "TIME_OVER",
                                                 "WARNING",
                                                 "YES"};

const fs::path kResources = REDLINE_SOURCE_RESOURCES;

// An unreadable file gives an empty string, so it adds no keys to the search below.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keys written as literals in the sources: text lookups, and labels bound in the scenes.
std::set<std::string> keysInSources() {
    // Takes the first string literal after GetKeyValue(, GetKeyValueWithFormat( or
    // LanguageTextUIHelper>(, across spaces and line breaks. In LanguageTextUIHelper>("HELLO",
    // ...) it captures HELLO. A key passed in a variable is not seen, which is why the list above
    // is needed as well.
    static const std::regex lookup(
        R"re((?:GetKeyValue(?:WithFormat)?|LanguageTextUIHelper>)\s*\(\s*"([^"]*)")re");
    // Captures everything from the opening brace to the first closing one, over several lines if
    // need be. A nested brace inside the list would cut it short.
    static const std::regex dialog(R"re(Ask\(\s*\{([^}]*)\})re");
    static const std::regex quoted(R"re("([^"]*)")re");
    std::set<std::string> keys;
    // The sources are found beside the resources folder, in "src" under the same parent.
    for (const auto& entry : fs::recursive_directory_iterator(kResources.parent_path() / "src")) {
        const fs::path& file = entry.path();
        if (file.extension() != ".cpp" && file.extension() != ".hpp") continue;
        const std::string text = readFile(file);
        // The default-made iterator named end marks the end of any search. The matches point into
        // text, so text has to be a named variable that outlives the loop.
        for (std::sregex_iterator match(text.begin(), text.end(), lookup), end; match != end; ++match)
            keys.insert((*match)[1].str());
        // Dialogs asked by key list every key in one brace list.
        for (std::sregex_iterator match(text.begin(), text.end(), dialog), end; match != end; ++match) {
            // Copied into a variable because the inner search keeps iterators into it.
            const std::string list = (*match)[1].str();
            // An empty literal marks a place in the dialog without a text, and it must not be
            // demanded from the collection.
            for (std::sregex_iterator key(list.begin(), list.end(), quoted); key != end; ++key)
                if (!(*key)[1].str().empty()) keys.insert((*key)[1].str());
        }
    }
    return keys;
}

// Loads the real collection from the source tree instead of a made-up one. The log member exists
// before the constructor's body runs, so it holds whatever the load reported.
class ShippedLanguages : public ::testing::Test {
  protected:
    ShippedLanguages() {
        engine::installResources(std::make_unique<engine::Resources>(std::vector{kResources}));
        LanguageDataManager::instance().LoadLastSavedData();
    }
    // Takes down the installed resources only; the store keeps the shipped collection for whatever
    // runs next.
    ~ShippedLanguages() override { engine::resetServices(); }
    LanguageDataManager& store() { return LanguageDataManager::instance(); }

    engine::log::Capture log;
};

TEST_F(ShippedLanguages, OffersEnglishAndTurkishWithEnglishAsDefault) {
    EXPECT_EQ(store().GetLangCodes(), (std::vector<std::string>{"EN", "TR"}));
    EXPECT_EQ(store().DefaultLang(), "EN");
    EXPECT_EQ(store().GetLangName("EN"), "English");
    EXPECT_EQ(store().GetLangName("TR"), "Türkçe");
    // The load names every listed key that a language lacks, so this one check covers all
    // languages at once.
    EXPECT_FALSE(log.contains("has no text")) << "the collection reports no gaps";
}

// Joins the handwritten keys with those found in the sources; the set removes duplicates. Each
// must be listed under Keys and have a text in every language. A new key in the code therefore
// fails here until the collection has it.
TEST_F(ShippedLanguages, EveryKeyTheGameUsesHasATextInEveryLanguage) {
    std::set<std::string> wanted(kKeysOfTheCode.begin(), kKeysOfTheCode.end());
    const std::set<std::string> fromSources = keysInSources();
    wanted.insert(fromSources.begin(), fromSources.end());
    const std::vector<std::string> listed = store().KeysToArray();
    for (const std::string& key : wanted) {
        EXPECT_NE(std::find(listed.begin(), listed.end(), key), listed.end()) << key << " is not under Keys";
        for (const std::string& code : store().GetLangCodes())
            EXPECT_NE(store().GetLangTranslateValue(code, key, TextTransform::Default), "")
                << "no " << code << " text for " << key;
    }
}

// Compares in both directions: every listed key needs a text in each language, and every text
// needs a listed key. The second half finds leftovers and misspelled element names that a lookup
// by key would not show.
TEST_F(ShippedLanguages, EveryListedKeyHasATextInEveryLanguageAndNothingElse) {
    const std::vector<std::string> listed = store().KeysToArray();
    for (const std::string& code : store().GetLangCodes()) {
        for (const std::string& key : listed)
            EXPECT_NE(store().GetLangTranslateValue(code, key, TextTransform::Default), "")
                << code << " " << key;
        for (pugi::xml_node text : store().GetTranslateList(code).children())
            EXPECT_NE(std::find(listed.begin(), listed.end(), text.name()), listed.end())
                << code << " translates " << text.name() << ", which Keys does not list";
    }
}

// The check works both ways. BUY_WITH_VALUE must contain {0}, or the caller's value would be lost,
// and BUY must not, or the player would see the raw placeholder.
TEST_F(ShippedLanguages, TemplatesHoldThePlaceholderTheirCallersFill) {
    for (const std::string& code : store().GetLangCodes())
        for (const std::string& key : store().KeysToArray()) {
            const std::string text = store().GetLangTranslateValue(code, key, TextTransform::Default);
            // ADD_TIME takes a value although its name lacks the suffix. Any other such key has to
            // be added here.
            const bool takesAValue = key.ends_with("_WITH_VALUE") || key == "ADD_TIME";
            EXPECT_EQ(text.find("{0}") != std::string::npos, takesAValue)
                << code << " " << key << ": " << text;
        }
}

TEST_F(ShippedLanguages, TurkishTextsUseTurkishLetters) {
    EXPECT_EQ(store().GetLangTranslateValue("TR", "HANDLING", TextTransform::Capitalize), "Yol Tutuş");
    EXPECT_EQ(store().GetLangTranslateValue("TR", "CONGRATULATIONS", TextTransform::UpperCase), "TEBRİKLER");
    EXPECT_EQ(store().GetLangTranslateValue("TR", "WARNING", TextTransform::UpperCase), "UYARI");
}

// A PNG starts with its signature and the IHDR chunk holding width and height.
TEST_F(ShippedLanguages, EveryLanguageHasAPngIcon) {
    const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (const std::string& code : store().GetLangCodes()) {
        // The resource name is the icon path plus the code, without a file extension.
        auto bytes = engine::resources().loadBytes(std::string(LanguageDataManager::LanguageIconPath) + code);
        ASSERT_TRUE(bytes) << code;
        // The signature takes 8 bytes, the chunk's length and type 4 each, and width and height 4
        // each, so the reads below go up to byte 23. This check must come before them.
        ASSERT_GT(bytes->size(), 24u);
        EXPECT_TRUE(std::equal(signature.begin(), signature.end(), bytes->begin())) << code;
        // Joins four bytes with the highest first, as PNG stores its numbers: 00 00 00 60 gives
        // 96.
        auto word = [&](std::size_t at) {
            std::uint32_t value = 0;
            for (std::size_t i = at; i < at + 4; ++i)
                value = value << 8 | (*bytes)[i];
            return value;
        };
        // Width is at byte 16 and height follows at 20; every icon has to be 96 by 64 pixels.
        EXPECT_EQ(word(16), 96u) << code;
        EXPECT_EQ(word(20), 64u) << code;
    }
}

}  // namespace

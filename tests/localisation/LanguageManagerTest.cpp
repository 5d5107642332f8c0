/*
 * Checks how the game picks, stores and serves its active language. A stored "Language" setting is
 * used first, then the first system language the collection has, then the collection's own
 * default. That choice is made when the manager is created, so tests set the system languages or
 * the setting before the first call of LanguageManager::instance(). To see a new choice they
 * destroy the manager's object and run a frame. Further tests cover formatted texts and the
 * manager's lifetime as a single object.
 */
#include "localisation/LanguageManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localisation/LanguageFixture.hpp"
#include "platform/scene/GameObject.hpp"
#include "support/EngineFixture.hpp"

namespace {

using game::LanguageManager;
using game::TextTransform;
using testing_support::LanguageFiles;
using Codes = std::vector<std::string>;

// EN is the default, so a test that ends up with TR shows that something other than the default
// chose it.
constexpr std::string_view kEnglishAndTurkish = R"(<LanguageCollection>
  <Languages>
    <EN><name>English</name><translates><CITY>city</CITY><DISTANCE>{0} m</DISTANCE></translates></EN>
    <TR><name>Türkçe</name><translates><CITY>şehir</CITY><DISTANCE>{0} m</DISTANCE></translates></TR>
  </Languages>
  <DefaultLang>EN</DefaultLang>
</LanguageCollection>)";

class LanguageChoice : public testing_support::EngineFixture {
  protected:
    LanguageChoice() { files.useCollection(kEnglishAndTurkish); }

    // A fresh engine and store on the same file: the game started again.
    LanguageManager& restart() {
        // Only the settings store is replaced here. A manager that is still alive would be
        // returned unchanged, so the caller destroys it and runs a frame first.
        files.useSettingsFile();
        return *LanguageManager::instance();
    }
    std::optional<std::string> stored() {
        // Keeps "nothing stored" apart from a stored empty string.
        if (!engine::settings().hasKey("Language")) return std::nullopt;
        return engine::settings().getString("Language");
    }
    Codes codesOf(LanguageManager& manager) {
        Codes codes;
        for (const auto& language : manager.GetLanguages())
            codes.push_back(language.code());
        return codes;
    }

    engine::log::Capture log;
    LanguageFiles files;
};

// The system's "tr" is matched without regard to case, but what gets stored is the collection's
// own spelling, "TR". Later lookups compare codes exactly and rely on that.
TEST_F(LanguageChoice, TheFirstRunStoresTheSystemLanguageAsTheCollectionWritesIt) {
    files.setSystemLanguages({"tr"});
    LanguageManager& manager = *LanguageManager::instance();
    EXPECT_EQ(stored(), "TR");
    EXPECT_EQ(manager.DefaultLanguage(), "TR");
    EXPECT_EQ(manager.GetKeyValue("CITY", TextTransform::UpperCase), "ŞEHİR");
    ASSERT_NE(manager.GetActiveLanguage(), nullptr);
    EXPECT_EQ(manager.GetActiveLanguage()->name(), "Türkçe");
}

// Neither an unknown system language nor an empty list writes the setting. The default is used
// without being recorded, which leaves the choice open for a later start.
TEST_F(LanguageChoice, ALanguageTheCollectionLacksStoresNothing) {
    for (const std::vector<std::string>& system :
         {std::vector<std::string>{"de"}, std::vector<std::string>{}}) {
        files.setSystemLanguages(system);
        LanguageManager& manager = *LanguageManager::instance();
        EXPECT_EQ(stored(), std::nullopt);
        EXPECT_EQ(manager.DefaultLanguage(), "EN") << "the collection's default";
        EXPECT_EQ(manager.GetKeyValue("CITY", TextTransform::Default), "city");
        // The object goes away with the next frame; without both steps the second round would get
        // the first round's manager back.
        engine::GameObject::destroy(manager.gameObject());
        frames(1);
    }
}

// GetSystemLanguage reports the user's first preference, "de", even though the collection lacks
// it. The stored choice skips it and takes "tr", which stands before "en".
TEST_F(LanguageChoice, TheFirstPreferredLanguageTheCollectionHasWins) {
    files.setSystemLanguages({"de", "tr", "en"});
    EXPECT_EQ(LanguageManager::instance()->GetSystemLanguage(), "de");
    EXPECT_EQ(stored(), "TR");
}

// The first manager stores EN. After a restart with a Turkish system the stored code still wins,
// because the system language is looked at only when nothing is stored.
TEST_F(LanguageChoice, AStoredLanguageIsNeverOverridden) {
    files.setSystemLanguages({"en"});
    LanguageManager::instance();
    EXPECT_EQ(stored(), "EN");
    engine::GameObject::destroy(LanguageManager::instance()->gameObject());
    frames(1);
    files.setSystemLanguages({"tr"});
    EXPECT_EQ(restart().DefaultLanguage(), "EN");
    EXPECT_EQ(stored(), "EN");
}

// Codes set by hand must match exactly, unlike system languages: "tr", the empty string and "FR"
// are all turned down, and the earlier "TR" stays stored.
TEST_F(LanguageChoice, OnlyCodesOfTheCollectionAreAccepted) {
    LanguageManager& manager = *LanguageManager::instance();
    manager.setDefaultLanguage("TR");
    EXPECT_EQ(stored(), "TR");
    manager.setDefaultLanguage("tr");
    manager.setDefaultLanguage("");
    manager.setDefaultLanguage("FR");
    EXPECT_EQ(stored(), "TR");
    EXPECT_TRUE(log.contains("'FR' is not a language of the collection"));
    EXPECT_EQ(manager.GetKeyValue("CITY", TextTransform::Capitalize), "Şehir");
}

// The stored code is kept as it is and not swapped for the default EN, so there is no active
// language and texts are empty, while the list of languages is still complete.
TEST_F(LanguageChoice, AStoredCodeTheCollectionNoLongerHasGivesEmptyTexts) {
    engine::settings().setString("Language", "FR");
    LanguageManager& manager = *LanguageManager::instance();
    EXPECT_EQ(manager.DefaultLanguage(), "FR");
    EXPECT_EQ(manager.GetActiveLanguage(), nullptr);
    EXPECT_EQ(manager.GetKeyValue("CITY", TextTransform::Default), "");
    EXPECT_EQ(codesOf(manager), (Codes{"EN", "TR"}));
}

// Only lines naming 'FR' are gathered, since other messages may be logged too. Three lookups must
// leave a single line, and it lists the codes that could be used instead.
TEST_F(LanguageChoice, AStoredCodeTheCollectionLacksIsLoggedOnceWithTheLanguagesItHas) {
    engine::settings().setString("Language", "FR");
    LanguageManager& manager = *LanguageManager::instance();
    for (int i = 0; i < 3; ++i)
        manager.GetKeyValue("CITY", TextTransform::Default);
    std::vector<std::string> told;
    for (const std::string& line : log.lines())
        if (line.find("'FR'") != std::string::npos) told.push_back(line);
    ASSERT_EQ(told.size(), 1u) << "said once, not at every lookup";
    EXPECT_NE(told[0].find("EN, TR"), std::string::npos) << told[0];
}

// Only the template changes case, before the value goes in: "{0} m" becomes "{0} M", and "km" then
// gives "km M". This keeps units and names as the caller wrote them. A missing key gives an empty
// text and drops the value.
TEST_F(LanguageChoice, FormattedValuesAreNotTransformed) {
    LanguageManager& manager = *LanguageManager::instance();
    EXPECT_EQ(manager.GetKeyValueWithFormat("DISTANCE", TextTransform::UpperCase, {"km"}), "km M");
    EXPECT_EQ(manager.GetKeyValueWithFormat("DISTANCE", TextTransform::UpperCase, {"istanbul"}),
              "istanbul M");
    EXPECT_EQ(manager.GetKeyValueWithFormat("MISSING", TextTransform::Default, {"x"}), "");
    EXPECT_EQ(manager.GetKeyValueWithFormat("CITY", TextTransform::Default, {}), "city");
}

TEST_F(LanguageChoice, TheManagerMakesItsOwnObjectThatSurvivesSceneLoads) {
    engine.registerScene("Next", [](engine::Scene&) -> engine::SceneBuild { co_return; });
    LanguageManager* manager = LanguageManager::instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject().name(), "LanguageManager");
    EXPECT_EQ(LanguageManager::instance(), manager);
    // The load is spread over frames, so a few are run before the new scene is checked. The same
    // pointer afterwards shows that the manager was kept, not made again.
    engine.loadSceneAsync("Next");
    frames(3);
    EXPECT_EQ(engine.activeScene().name(), "Next");
    EXPECT_EQ(LanguageManager::instance(), manager);
    EXPECT_NE(engine::GameObject::find("LanguageManager"), nullptr);
}

// The newcomer gives way: its whole object is gone after a frame, and the first manager stays the
// one that instance() returns.
TEST_F(LanguageChoice, ASecondManagerRemovesItsOwnObject) {
    LanguageManager* first = LanguageManager::instance();
    engine::GameObject& other = engine::GameObject::create("AnotherManager");
    other.addComponent<LanguageManager>();
    frames(1);
    EXPECT_EQ(engine::GameObject::find("AnotherManager"), nullptr);
    EXPECT_EQ(LanguageManager::instance(), first);
}

// Uses no fixture, so no engine is running. instance() then returns null instead of creating an
// object, and callers outside the engine's life have to allow for that.
TEST(LanguageManagerWithoutEngine, IsNone) {
    EXPECT_EQ(LanguageManager::instance(), nullptr);
}

}  // namespace

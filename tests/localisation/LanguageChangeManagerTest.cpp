/*
 * Exercises a button that switches the game to the next language when it is clicked. The fixture
 * writes one small icon file per language and installs a three-language collection, and a test
 * then makes the manager and the button and clicks. Each change is followed through the stored
 * "Language" setting, the active language, the button's picture, a bound label and the menu
 * refresh callback. Icons and collection must be in place before LanguageManager::instance() is
 * first called, because the manager picks its language and icons up from them.
 */
#include "localisation/LanguageChangeManager.hpp"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "localisation/LanguageFixture.hpp"
#include "localisation/LanguageManager.hpp"
#include "localisation/LanguageTextUIHelper.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "support/EngineFixture.hpp"

namespace {

using game::LanguageChangeManager;
using game::LanguageManager;
using game::TextTransform;

// Each HELLO text is the language's code in lower case, so a label shown in upper case reads as
// the active code itself: "b" becomes "B".
constexpr std::string_view kThreeLanguages = R"(<LanguageCollection>
  <Languages>
    <A><name>Alpha</name><translates><HELLO>a</HELLO></translates></A>
    <B><name>Beta</name><translates><HELLO>b</HELLO></translates></B>
    <C><name>Gamma</name><translates><HELLO>c</HELLO></translates></C>
  </Languages>
  <DefaultLang>A</DefaultLang>
</LanguageCollection>)";

// A 2x1 icon whose left pixel carries the language's red value, the right one is black.
void writeIcon(const std::filesystem::path& file, std::uint8_t red) {
    // Three bytes per pixel, so the single row of two pixels is 6 bytes long, which is also the
    // stride passed to the writer.
    const std::array<std::uint8_t, 6> pixels{red, 0, 0, 0, 0, 0};
    std::filesystem::create_directories(file.parent_path());
    // A fatal assertion needs a function returning void, and it leaves this helper alone, not the
    // constructor that calls it.
    ASSERT_TRUE(stbi_write_png(file.string().c_str(), 2, 1, 3, pixels.data(), 6));
}

class LanguageButton : public testing_support::EngineFixture {
  protected:
    LanguageButton() {
        writeIcon(files.dir / "LanguageIcons/A.png", 10);
        writeIcon(files.dir / "LanguageIcons/B.png", 20);
        writeIcon(files.dir / "LanguageIcons/C.png", 30);
        files.useCollection(kThreeLanguages);
        // The callback is static and captures this fixture, so it must be taken back before the
        // fixture dies.
        LanguageChangeManager::setMenuRefresh([this] { ++menuRefreshes; });
    }
    // An empty function replaces the lambda; otherwise a later language change would call into a
    // destroyed fixture.
    ~LanguageButton() override { LanguageChangeManager::setMenuRefresh({}); }

    // The image goes on the object before the manager, so the manager finds it there from the
    // start. The placeholder's name lets a test tell an untouched picture from a language icon.
    LanguageChangeManager& makeButton() {
        engine::GameObject& object = engine::GameObject::create("LanguageButton");
        image = &object.addComponent<engine::Image>(engine::Sprite::make("placeholder", 1, 1));
        return object.addComponent<LanguageChangeManager>();
    }
    // The red value of the icon shown, 0 for the placeholder or none.
    int shownIcon() const {
        // The sprite can be null after a language without an icon was chosen, so both the handle
        // and the pixel buffer are checked before the first byte is read.
        const engine::SpriteHandle& sprite = image->sprite();
        return sprite && !sprite->pixels.empty() ? sprite->pixels[0] : 0;
    }
    void click(LanguageChangeManager& button) { button.onPointerClick(engine::PointerEvent{}); }
    std::string active() { return LanguageManager::instance()->DefaultLanguage(); }

    // Declared before the files, so it is already listening while the constructor loads the
    // collection.
    engine::log::Capture log;
    testing_support::LanguageFiles files;
    engine::Image* image = nullptr;
    int menuRefreshes = 0;
};

// Starting from B, three clicks give C, then wrap to A, then return to B. Starting in the middle
// covers both the plain step and the wrap.
TEST_F(LanguageButton, StepsThroughTheLanguagesAndComesRoundAgain) {
    LanguageManager::instance()->setDefaultLanguage("B");
    LanguageChangeManager& button = makeButton();
    EXPECT_EQ(shownIcon(), 20) << "shows the active language";
    engine::Text& label = engine::GameObject::create("Label").addComponent<engine::Text>();
    label.gameObject().addComponent<game::LanguageTextUIHelper>("HELLO", TextTransform::UpperCase);
    LanguageManager::instance()->onSceneLoaded("Garage");  // collects the label, as a scene load does

    const std::array<std::pair<const char*, int>, 3> expected{{{"C", 30}, {"A", 10}, {"B", 20}}};
    for (const auto& [code, icon] : expected) {
        click(button);
        EXPECT_EQ(active(), code);
        EXPECT_EQ(engine::settings().getString("Language"), code);
        EXPECT_EQ(shownIcon(), icon) << code;
        EXPECT_EQ(label.text(), code) << "each language's HELLO is its code in small letters";
    }
    EXPECT_EQ(menuRefreshes, 3) << "the money text follows each change";
}

// The unknown code is stored before the manager exists, so the manager starts with no active
// language. A click then has no position to step from and takes the first language, A.
TEST_F(LanguageButton, AStoredCodeTheCollectionLacksStartsAgainAtTheFirstLanguage) {
    engine::settings().setString("Language", "Z");
    LanguageChangeManager& button = makeButton();
    EXPECT_EQ(LanguageManager::instance()->GetActiveLanguage(), nullptr);
    EXPECT_EQ(LanguageManager::instance()->GetKeyValue("HELLO", TextTransform::Default), "");
    EXPECT_EQ(image->sprite()->name, "placeholder") << "no active language: the image keeps its picture";
    click(button);
    EXPECT_EQ(active(), "A");
    EXPECT_EQ(shownIcon(), 10);
}

// The files are spoiled before the manager is first asked for, since that is when the icons are
// read. B has no file and C has one that is not a PNG; both stay in the list with a null icon.
TEST_F(LanguageButton, ALanguageWithoutAUsableIconStillCounts) {
    std::filesystem::remove(files.dir / "LanguageIcons/B.png");
    std::ofstream(files.dir / "LanguageIcons/C.png", std::ios::binary) << "not a picture";
    LanguageManager& manager = *LanguageManager::instance();
    ASSERT_EQ(manager.GetLanguages().size(), 3u);
    EXPECT_EQ(manager.GetLanguages()[1].icon(), nullptr);
    EXPECT_EQ(manager.GetLanguages()[2].icon(), nullptr);
    EXPECT_TRUE(log.contains("LanguageIcons/B"));
    EXPECT_TRUE(log.contains("icon 'LanguageIcons/C' is not a readable PNG"));
    LanguageChangeManager& button = makeButton();
    click(button);
    EXPECT_EQ(active(), "B");
    // A's picture is removed rather than left standing for B.
    EXPECT_EQ(image->sprite(), nullptr);
}

TEST_F(LanguageButton, IconsAreWholePicturesWithTheirRowsFromTheBottomUp) {
    const engine::SpriteHandle icon = LanguageManager::instance()->GetLangIcon("A");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 2);
    EXPECT_EQ(icon->height, 1);
    // The file holds RGB, the sprite RGBA: each pixel gains an alpha of 255, giving 2 * 1 * 4 = 8
    // bytes.
    EXPECT_EQ(icon->pixels, (std::vector<std::uint8_t>{10, 0, 0, 255, 0, 0, 0, 255}));
    EXPECT_EQ(LanguageManager::instance()->GetLangIcon("../A"), nullptr);
}

TEST_F(LanguageButton, AnEmptyCollectionLeavesTheButtonAlone) {
    files.useCollection("<LanguageCollection/>");
    LanguageChangeManager& button = makeButton();
    click(button);
    EXPECT_EQ(image->sprite()->name, "placeholder");
    EXPECT_FALSE(engine::settings().hasKey("Language"));
    EXPECT_TRUE(log.contains("has no language to step to"));
}

// Sends the click through the event system instead of calling onPointerClick directly as click()
// does. No system language is set, so the start is the collection's default A and one tap leads to
// B.
TEST_F(LanguageButton, ATapOnTheButtonChangesTheLanguage) {
    engine::GameObject::create("EventSystem").addComponent<engine::EventSystem>();
    engine::Canvas& canvas = engine::Canvas::create("Menu");
    engine::RectTransform& rect = engine::RectTransform::create("LanguageButton", &canvas.transform());
    rect.setSizeDelta({100.0f, 60.0f});
    image = &rect.gameObject().addComponent<engine::Image>();
    rect.gameObject().addComponent<LanguageChangeManager>();
    frames(1);
    ASSERT_TRUE(engine::EventSystem::current()->click(rect.gameObject()));
    EXPECT_EQ(active(), "B");
    EXPECT_EQ(shownIcon(), 20);
}

}  // namespace

/*
 * Builds the level panel on an empty menu canvas and checks it without a window, through its
 * components. The tests look at the wiring of the fields, the effect of clicks sent through the
 * event system, the language keys and the size of the texts. The fixture's single level is the
 * shared state: clicks and the slider change it through the panel, and the tests read it back from
 * the manager. The panel comes up hidden, so tests that click activate it first.
 */
#include "scenes/LevelPanelBuilder.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "levels/LevelManager.hpp"
#include "localisation/LanguageManager.hpp"
#include "localisation/LanguageTextUIHelper.hpp"
#include "menus/MenuFixture.hpp"
#include "platform/render/FontLibrary.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"

namespace scenes {
namespace {

using engine::GameObject;
using game::LevelType;

class LevelPanelBuilderTest : public testing_support::MenuFixture {
  protected:
    LevelPanelBuilderTest() {
        // The instance is static, so it is cleared before this fixture adds its own manager and
        // again in the destructor.
        game::LevelManager::instance.reset();
        GameObject::create("EventSystem").addComponent<engine::EventSystem>();
        GameObject& levels = GameObject::create("LevelManager");
        // Activation waits until setLevels has run, so the manager wakes with its level in place.
        levels.setActive(false);
        manager = &levels.addComponent<game::LevelManager>();
        game::Level level;
        level.id = "L1";
        level.checkpoint.reward = 12500;
        level.highway.distance = 12000;
        level.highway.directions = game::HighwayDirections::DoubleDirection;
        manager->setLevels({level});
        levels.setActive(true);
        engine::Canvas& canvas = engine::Canvas::create("MenuCanvas");
        canvas.setReferenceResolution({1920, 1080});
        frames(1);
    }
    ~LevelPanelBuilderTest() override { game::LevelManager::instance.reset(); }

    // Finds the canvas by the name given in the constructor, so the two names must stay the same.
    // Each call builds another panel; a test calls it once.
    LevelPanelScreen build() { return buildLevelPanel(GameObject::find("MenuCanvas")->transform()); }

    void click(const std::string& name) {
        GameObject* target = engine::EventSystem::findUiObject(name);
        // The target is checked before it is dereferenced below. A failure returns from click
        // alone, and the calling test carries on.
        ASSERT_NE(target, nullptr) << name;
        ASSERT_TRUE(engine::EventSystem::current()->click(*target)) << name;
    }

    // Refreshes the captions of a panel that may still be hidden, which is why inactive children
    // are included.
    static void updateTexts(const game::LevelPanel& panel) {
        for (auto* binding : panel.gameObject().getComponentsInChildren<game::LanguageTextUIHelper>(true))
            binding->UpdateLanguage();
    }

    game::LevelManager* manager = nullptr;
    engine::log::Capture log;  // starts without a scene loader are logged
};

TEST_F(LevelPanelBuilderTest, ThePanelIsBuiltHiddenWithEachFieldOnAnObjectNamedAfterIt) {
    LevelPanelScreen screen = build();
    game::LevelPanel& p = screen.panel;
    EXPECT_FALSE(p.gameObject().activeSelf());
    EXPECT_EQ(screen.closeButton.name(), "levelPanelCloseButton");
    // Pairs each field with the name of the object it must sit on. A field wired to a neighbour,
    // such as parkTime on the driftTime object, is not null but fails the name check.
    const std::pair<engine::Component*, const char*> fields[] = {
        {p.driftCorrect.get(), "driftCorrect"},
        {p.parkCorrect.get(), "parkCorrect"},
        {p.checkpointCorrect.get(), "checkpointCorrect"},
        {p.highwayCorrect.get(), "highwayCorrect"},
        {p.earningMoneyOpen.get(), "earningMoneyOpen"},
        {p.earningMoneyClose.get(), "earningMoneyClose"},
        {p.driftReward.get(), "driftReward"},
        {p.driftTime.get(), "driftTime"},
        {p.driftTraffic.get(), "driftTraffic"},
        {p.driftScore.get(), "driftScore"},
        {p.checkpointReward.get(), "checkpointReward"},
        {p.checkpointTime.get(), "checkpointTime"},
        {p.checkpointTraffic.get(), "checkpointTraffic"},
        {p.parkReward.get(), "parkReward"},
        {p.parkTime.get(), "parkTime"},
        {p.parkTraffic.get(), "parkTraffic"},
        {p.highwayReward.get(), "highwayReward"},
        {p.highwayTime.get(), "highwayTime"},
        {p.highwayTraffic.get(), "highwayTraffic"},
        {p.highwayDistance.get(), "highwayDistance"},
        {p.highwayDirection.get(), "highwayDirection"},
        {p.highwayOvertake.get(), "highwayOvertake"},
        {p.trafficDensity.get(), "trafficDensity"},
        {p.trafficDensityText.get(), "trafficDensityText"},
    };
    for (auto [component, name] : fields) {
        // This has to stop the test on a null field, as the next line reads the name through it.
        ASSERT_NE(component, nullptr) << name;
        EXPECT_EQ(component->name(), name);
    }
}

TEST_F(LevelPanelBuilderTest, EachButtonStartsItsKind) {
    build().panel.gameObject().setActive(true);
    const std::pair<const char*, LevelType> cases[] = {
        {"checkpointButton", LevelType::Checkpoint}, {"parkButton", LevelType::Park},
        {"driftButton", LevelType::Drift},           {"highwayButton", LevelType::Highway},
        {"freeRideButton", LevelType::FreeRide},     {"freeOneWayButton", LevelType::FreeOneWay},
        {"freeTwoWayButton", LevelType::FreeTwoWay},
    };
    // The clicks follow one another on the same panel and level, so each one must also replace the
    // kind that the previous click left active.
    for (auto [button, kind] : cases) {
        click(button);
        EXPECT_EQ(manager->activeLevel->getActiveMode(), kind) << button;
    }
}

TEST_F(LevelPanelBuilderTest, TheSwitchFlipsEarningAndTheSliderIsClamped) {
    game::LevelPanel& panel = build().panel;
    panel.gameObject().setActive(true);
    // Lets the panel run its first frame before the switch and the slider are used.
    frames(1);
    ASSERT_TRUE(manager->activeLevel->freeRideEarningMoney);
    click("earningMoneyToggle");
    EXPECT_FALSE(manager->activeLevel->freeRideEarningMoney);
    // The half of the switch that is in force is drawn white: the close label after the first
    // click, the open label after the second.
    EXPECT_EQ(panel.earningMoneyClose->color(), engine::Color::white());
    click("earningMoneyToggle");
    EXPECT_TRUE(manager->activeLevel->freeRideEarningMoney);
    EXPECT_EQ(panel.earningMoneyOpen->color(), engine::Color::white());

    // A value of 20 lies below the slider's range and is raised to 30. The level receives 15, half
    // of that, while the label shows the slider's own 30%.
    panel.trafficDensity->setValue(20);
    EXPECT_EQ(panel.trafficDensity->value(), 30.0f);
    EXPECT_EQ(manager->activeLevel->freeRideTrafficDensity, 15);
    EXPECT_EQ(panel.trafficDensityText->text(), "30%");
}

TEST_F(LevelPanelBuilderTest, EveryCaptionIsBoundToItsKey) {
    LevelPanelScreen screen = build();
    // A multiset keeps duplicates, so the counts below catch a caption bound twice as well as one
    // not bound at all.
    std::multiset<std::string> keys;
    for (auto* binding : screen.panel.gameObject().getComponentsInChildren<game::LanguageTextUIHelper>(true))
        keys.insert(binding->key);
    for (const char* key : {"SELECT_TASK", "CHECKPOINT", "PARK", "DRIFT", "HIGHWAY", "SCORE", "DISTANCE",
                            "DIRECTION", "CLOSE_OVERTAKES", "FREE_RIDES", "CITY", "ONE_WAY", "TWO_WAY",
                            "TRAFFIC_DENSITY", "EARN_MONEY", "BACK"})
        EXPECT_EQ(keys.count(key), 1u) << key;
    for (const char* key : {"REWARD", "TIME", "TRAFFIC", "PLAY"})
        EXPECT_EQ(keys.count(key), 4u) << key << " on each card";
    // BACK was counted once in the whole panel, so finding it under the close button shows that no
    // other caption uses it.
    auto* closeCaption =
        screen.closeButton.gameObject().getComponentInChildren<game::LanguageTextUIHelper>(true);
    ASSERT_NE(closeCaption, nullptr);
    EXPECT_EQ(closeCaption->key, "BACK");
}

TEST_F(LevelPanelBuilderTest, EveryTextFitsItsBoxInEnglishAndTurkish) {
    engine::FontLibrary fonts;
    if (!fonts.available()) GTEST_SKIP() << engine::FontLibrary::kFontFile << " is not installed";
    game::LevelPanel& panel = build().panel;
    // The captions change while the panel is hidden, and the panel is hidden again at the end of
    // each pass, so the second language goes through an activation of its own too.
    for (const char* code : {"EN", "TR"}) {
        game::LanguageManager::instance()->setDefaultLanguage(code);
        updateTexts(panel);
        panel.gameObject().setActive(true);
        for (engine::Text* text : panel.gameObject().getComponentsInChildren<engine::Text>(true)) {
            const engine::Vec2 box = text->rectTransform()->rect().size();
            EXPECT_FALSE(text->text().empty()) << code << " " << text->name();
            // The whole string is measured as one line, and the height check allows for one line,
            // so a text that fits only by wrapping fails here.
            EXPECT_LE(fonts.measure(text->text(), text->fontSize()), box.x)
                << code << " " << text->name() << ": '" << text->text() << "'";
            EXPECT_LE(fonts.lineHeight(text->fontSize()), box.y) << code << " " << text->name();
        }
        panel.gameObject().setActive(false);
    }
}

}  // namespace
}  // namespace scenes

/*
 * Checks the quality and steering settings from the store to the engine and back to the markers on
 * the panel. SettingsManager applies the stored quality when it starts, and the panel's buttons
 * change it through that manager; the steering type goes to the store and to a running
 * CarSteeringManager. What a start should read must therefore be stored before manager() is
 * called. The quality level, its pin and the static instances are global, so the fixture sets them
 * anew around each test.
 */
#include <gtest/gtest.h>

#include "hud/CarSteeringManager.hpp"
#include "menus/SettingsPanel.hpp"
#include "platform/render/Quality.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "platform/ui/RectTransform.hpp"
#include "scenes/MenuPanels.hpp"
#include "services/SettingsManager.hpp"
#include "support/EngineFixture.hpp"

namespace game {
namespace {

using engine::GameObject;

class SettingsTest : public testing_support::EngineFixture {
  protected:
    SettingsTest() {
        engine::installSettings(engine::SettingsStore::openInMemory());
        SettingsManager::instance.reset();
        CarSteeringManager::instance.reset();
        // Differs from the level 2 a first start selects, so finding 2 later proves that the
        // manager applied it.
        engine::Quality::setLevel(3);
    }
    ~SettingsTest() override {
        // A pin left in place would override the levels that later tests set.
        engine::Quality::unpin();
        SettingsManager::instance.reset();
        CarSteeringManager::instance.reset();
        engine::resetServices();
    }

    SettingsManager& manager() {
        auto& made = GameObject::create("SettingsManager").addComponent<SettingsManager>();
        // The stored quality is applied as the manager starts, so a frame has to pass before a
        // test reads the level.
        frames(1);
        return made;
    }
    SettingsPanel& panel() {
        SettingsPanel& made = scenes::buildSettingsPanel(engine::RectTransform::create("Canvas").transform());
        // No frame follows, so the markers have to be right as soon as the panel becomes active.
        made.gameObject().setActive(true);
        return made;
    }
    // Which of the five markers are white, in field order.
    static std::string marks(const SettingsPanel& shown) {
        // X is white, a dot is fully transparent and a question mark is anything between, so a
        // marker left half set fails the comparison. ".X.X." reads as medium quality with the
        // steering wheel.
        std::string white;
        for (const auto* marker : {&shown.qualityLow, &shown.qualityMedium, &shown.qualityHigh,
                                   &shown.steeringWheel, &shown.acceleration})
            white += (*marker)->color() == engine::Color::white() ? 'X'
                     : (*marker)->color().a == 0                  ? '.'
                                                                  : '?';
        return white;
    }
};

TEST_F(SettingsTest, AFirstStartRunsMediumQualityWithTheWheelSelected) {
    SettingsManager& settings = manager();
    EXPECT_EQ(settings.getQuality(), 2);
    EXPECT_EQ(engine::Quality::level(), 2);
    EXPECT_TRUE(settings.skidMarks());
    EXPECT_EQ(marks(panel()), ".X.X.");
}

TEST_F(SettingsTest, TheStoredQualityAppliesAtStart) {
    engine::settings().setInt("QualityLevel", 1);
    SettingsManager& settings = manager();
    EXPECT_EQ(engine::Quality::level(), 1);
    EXPECT_FALSE(settings.skidMarks()) << "low quality draws no skid marks";
}

TEST_F(SettingsTest, SetQualityStoresAndAppliesAndTheSameLevelChangesNothing) {
    SettingsManager& settings = manager();
    // Each step differs from the level selected before it, starting from 2, because choosing the
    // same level does nothing. The last step ends on 2, which the check below relies on.
    for (auto [quality, level] : {std::pair{Quality::High, 3}, {Quality::Low, 1}, {Quality::Medium, 2}}) {
        settings.setQuality(quality);
        EXPECT_EQ(engine::settings().getInt("QualityLevel"), level);
        EXPECT_EQ(engine::Quality::level(), level);
    }
    // Set past the manager, which still holds 2 as selected. setQuality(2) is then no change and
    // must leave the engine at 3.
    engine::Quality::setLevel(3);
    settings.setQuality(2);
    EXPECT_EQ(engine::Quality::level(), 3) << "the selected level is not applied again";
}

TEST_F(SettingsTest, AQualityPinnedForTheRunWinsOverTheStoredOneWhichStillChanges) {
    engine::settings().setInt("QualityLevel", 3);
    engine::Quality::pinLevel(1);
    SettingsManager& settings = manager();
    EXPECT_EQ(engine::Quality::level(), 1);
    // The choice is kept for later runs while this run stays on the pinned level: the store says 2
    // and the engine 1.
    settings.setQuality(Quality::Medium);
    EXPECT_EQ(engine::settings().getInt("QualityLevel"), 2);
    EXPECT_EQ(engine::Quality::level(), 1);
    engine::Quality::unpin();
    // Has to differ from the stored Medium, or it would be skipped as no change and the end of the
    // pin would not show.
    settings.setQuality(Quality::High);
    EXPECT_EQ(engine::Quality::level(), 3);
}

TEST_F(SettingsTest, OddLevelsAndValuesAreIgnored) {
    SettingsManager& settings = manager();
    engine::log::Capture log;
    settings.setQuality(7);
    settings.setQuality(static_cast<Quality>(5));
    // Also shows that the default is applied without being stored: the engine runs at 2 and the
    // key is still missing.
    EXPECT_EQ(engine::settings().hasKey("QualityLevel"), false);
    EXPECT_EQ(engine::Quality::level(), 2);
    EXPECT_TRUE(log.contains("quality level 7"));
}

TEST_F(SettingsTest, ThePanelChoosesQualityThroughTheManager) {
    // The panel is not handed the manager and finds it by itself, so it has to exist before a
    // button is used.
    manager();
    SettingsPanel& shown = panel();
    shown.SetQualityHigh();
    EXPECT_EQ(engine::Quality::level(), 3);
    EXPECT_EQ(marks(shown), "..XX.");
    shown.SetQualityLow();
    EXPECT_EQ(engine::settings().getInt("QualityLevel"), 1);
    EXPECT_EQ(marks(shown), "X..X.");
}

TEST_F(SettingsTest, ThePanelStoresTheSteeringTypeAndTellsARunningSteeringManager) {
    GameObject& wheelObject = GameObject::create("SteeringManager");
    // Inactive while the component is added, then activated before the panel is used, since the
    // panel's events reach a steering manager that is already running.
    wheelObject.setActive(false);
    auto& steering = wheelObject.addComponent<CarSteeringManager>();
    wheelObject.setActive(true);
    SettingsPanel& shown = panel();

    shown.AccelerationEvent();
    EXPECT_EQ(engine::settings().getString("SteeringType"), "Acceleration");
    EXPECT_EQ(steering.steeringType, SteeringType::Acceleration);
    // Position 3 skips the three quality markers and leaves the wheel and acceleration.
    EXPECT_EQ(marks(shown).substr(3), ".X");

    shown.SteeringWheelEvent();
    EXPECT_EQ(engine::settings().getString("SteeringType"), "SteeringWheel");
    EXPECT_EQ(steering.steeringType, SteeringType::SteeringWheel);
    EXPECT_EQ(marks(shown).substr(3), "X.");
}

TEST_F(SettingsTest, AnUnknownSteeringTextLeavesBothSteeringMarkersClear) {
    // Neither of the two known texts, so the panel must not fall back to marking the wheel.
    engine::settings().setString("SteeringType", "Joystick");
    EXPECT_EQ(marks(panel()).substr(3), "..");
}

TEST_F(SettingsTest, TheManagerSurvivesLoadsAndADuplicateRemovesItself) {
    SettingsManager& first = manager();
    // The new scene brings its own manager, as returning to a scene that contains one would.
    engine.registerScene("Other", [](engine::Scene&) -> engine::SceneBuild {
        GameObject::create("SettingsManager").addComponent<SettingsManager>();
        co_return;
    });
    engine.loadSceneAsync("Other");
    // Enough frames for the load and for the duplicate to go; the assertion after it stops the
    // test if the load is still running.
    frames(5);
    ASSERT_FALSE(engine.loading());
    EXPECT_EQ(SettingsManager::instance.get(), &first);
    EXPECT_EQ(GameObject::findObjectsOfType<SettingsManager>(true).size(), 1u);
}

}  // namespace
}  // namespace game

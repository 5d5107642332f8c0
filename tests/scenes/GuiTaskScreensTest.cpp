// The tasks of the first level and their result panels as a player meets them, in English and Turkish,
// drawn in a real window at 1280x720 (run under xvfb-run; without a display they skip): the checkpoint
// marker ahead, the park box among the parked cars lighting up under the car, the drift chain's label,
// the highway's counters, the continuation offer, the failure and the success panel. Every label shown
// fits its box. Set REDLINE_SHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hud/RebirthPanel.hpp"
#include "levels/LevelContent.hpp"
#include "levels/LevelTestSupport.hpp"
#include "localisation/LanguageManager.hpp"
#include "platform/render/FontLibrary.hpp"
#include "platform/services/ScriptedAdverts.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/window/Display.hpp"
#include "support/TextFit.hpp"
#include "vehicle/DriveFixture.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using game::GameManager;
using game::LevelType;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// The tasks' countdown here, so that the clock runs out within the test.
constexpr int kShortTime = 2;

// A box of the picture, top-left origin, in pixels.
struct Box {
    int x0, y0, x1, y1;
};

class GuiRenderTasks : public testing_support::DriveFixture,
                       public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        if (!fonts.available()) GTEST_SKIP() << "the game's font is not installed";
        engine::DisplaySettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.vsync = false;
        std::string error;
        display = engine::Display::open(settings, error);
        if (!display) GTEST_SKIP() << "no display (" << error << "); run under xvfb-run to draw";
        auto scripted = std::make_unique<engine::ScriptedAdverts>();
        adverts = scripted.get();
        engine::installAdverts(std::move(scripted));
        game::LanguageManager::instance()->setDefaultLanguage(GetParam());
    }

    void TearDown() override {
        display.reset();
        engine::Canvas::setScreenSize(engine::Canvas::kDefaultScreenSize);
        game::LevelManager::instance.reset();
    }

    // The first level's task of that kind, with a short clock.
    GameManager& play(LevelType kind) {
        engine::Time::setTimeScale(1.0f);
        game::LevelManager::instance.reset();
        std::vector<game::Level> levels = game::loadLevelContent().levels;
        game::Level& level = levels.front();
        level.checkpoint.time = kShortTime;
        level.startingMode(kind);
        testing_support::buildLevelManager({level});
        loadScene(game::GearTypes::FullAutomatic, "Scene");
        return *GameManager::instance;
    }

    void standAt(engine::Vec3 at, float yaw) {
        engine::Transform& pose = car->transform();
        pose.setPosition({at.x, pose.position().y, at.z});
        pose.setEulerAngles({0.0f, yaw, 0.0f});
        car->carRb->setVelocity(engine::Vec3::zero());
        car->carRb->setAngularVelocity(engine::Vec3::zero());
    }

    // Draws the frame as the window shows it, keeps it when asked to, and checks the labels' fit.
    void shoot(const std::string& name) {
        engine::Canvas::setScreenSize({kWidth, kHeight});
        frames(1, kStep);
        display->renderer().frameDue();
        shot = display->renderer().captureScreen();
        ASSERT_EQ(shot.width, kWidth);
        const std::string file = name + "_" + GetParam();
        if (const char* keep = std::getenv("REDLINE_SHOT_DIR"))
            shot.writePng(std::filesystem::path(keep) / (file + ".png"));
        // Measured at the canvases' reference size, one unit a pixel.
        engine::Canvas::setScreenSize({1920.0f, 1080.0f});
        for (const std::string& label : testing_support::overflowingLabels(fonts))
            ADD_FAILURE() << file << ": " << label;
        engine::Canvas::setScreenSize({kWidth, kHeight});
    }

    int count(Box box, const std::function<bool(Color)>& test) const {
        int n = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x)
                n += test(shot.pixel(x, y)) ? 1 : 0;
        return n;
    }

    static bool yellow(Color c) { return c.r > 0.75f && c.g > 0.6f && c.b < 0.35f; }
    // The marker's yellow, in the sun or in shade.
    static bool marker(Color c) { return c.r > 0.45f && c.g > 0.35f && c.b < 0.2f && c.r > c.b + 0.35f; }
    static bool green(Color c) { return c.g > 0.5f && c.g > c.r + 0.3f && c.g > c.b + 0.2f; }
    static bool light(Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; }
    static bool red(Color c) { return c.r > 0.8f && c.g < 0.45f && c.b < 0.45f; }

    engine::FontLibrary fonts;
    std::unique_ptr<engine::Display> display;
    engine::ScriptedAdverts* adverts = nullptr;
    engine::RgbImage shot;
};

// The top middle of the view, where the street runs away ahead of the car.
constexpr Box kAhead{520, 130, 760, 290};
// The middle of the card of a result panel.
constexpr Box kCard{400, 260, 880, 460};

TEST_P(GuiRenderTasks, TheCheckpointMarkerAheadThenTheOfferAndTheFailureWhenTheClockRunsOut) {
    play(LevelType::Checkpoint);
    shoot("checkpoint");
    EXPECT_GT(count(kAhead, marker), 200) << "the yellow marker down the street";

    adverts->ready = true;
    adverts->earnReward = false;
    seconds(static_cast<float>(kShortTime));
    const game::RebirthPanel& offer = *game::RebirthPanel::instance;
    ASSERT_TRUE(offer.panel->activeInHierarchy()) << "a video is ready: the offer opens";
    seconds(1.0f);
    shoot("continuation");
    EXPECT_GT(count({400, 250, 880, 390}, light), 800) << "the offer's text and the seconds left";
    EXPECT_GT(count({500, 470, 780, 520}, green), 6000) << "the button that plays the video";

    seconds(5.0f);  // the offer runs out unanswered
    ASSERT_TRUE(GameManager::instance->levelFailed.panel->activeInHierarchy());
    seconds(1.0f);
    shoot("failure");
    EXPECT_GT(count(kCard, red), 150) << "why the task failed";
    EXPECT_GT(count(kCard, light), 400) << "the task's name and icon";
}

TEST_P(GuiRenderTasks, TheParkBoxAmongParkedCarsLightsUpWithTheCarInIt) {
    GameManager& manager = play(LevelType::Park);
    standAt(manager.checkPoint->transform().position(), 0.0f);
    seconds(0.2f);
    const GameObject* box = GameObject::find("PARK_AREA");
    ASSERT_NE(box, nullptr);
    standAt(box->transform().position(), box->transform().eulerAngles().y);
    seconds(0.5f);
    shoot("park");
    EXPECT_GT(count({380, 330, 900, 700}, green), 1500) << "the box's floor glows round the car";
}

TEST_P(GuiRenderTasks, TheDriftChainShowsInTheMiddleOfTheView) {
    GameManager& manager = play(LevelType::Drift);
    for (int frame = 0; frame < 50; ++frame) {
        for (int wheel = 0; wheel < 4; ++wheel)
            manager.Drift(false);
        frames(1, kStep);
    }
    shoot("drift");
    EXPECT_GT(count({440, 140, 840, 240}, yellow), 1500) << manager.driftScoreText->text();
}

TEST_P(GuiRenderTasks, TheHighwayCountsItsDistanceAndCloseOvertakes) {
    GameManager& manager = play(LevelType::Highway);
    pedal(1.0f);
    seconds(2.0f);
    manager.highwayMap.setCloseOvertakes(2);
    shoot("highway");
    EXPECT_GT(count({400, 135, 630, 165}, light), 150) << "the distance";
    EXPECT_GT(count({650, 135, 880, 165}, light), 150) << "the close overtakes";
}

TEST_P(GuiRenderTasks, TheSuccessPanelCountsTheRewardUp) {
    GameManager& manager = play(LevelType::Checkpoint);
    const game::Level& level = *game::LevelManager::instance->activeLevel;
    for (std::size_t i = 0; i < level.checkpoint.pointList.size(); ++i) {
        const GameObject& next =
            manager.finishPoint->activeSelf() ? *manager.finishPoint : *manager.checkPoint;
        standAt(next.transform().position(), 0.0f);
        seconds(0.1f);
    }
    seconds(1.0f);
    ASSERT_TRUE(manager.levelCompleted.panel->activeInHierarchy());
    shoot("success");
    EXPECT_GT(count(kCard, yellow), 300) << "the reward";
    EXPECT_GT(count(kCard, light), 400) << "the task's name and icon";
}

INSTANTIATE_TEST_SUITE_P(GuiRenderLanguages, GuiRenderTasks, ::testing::Values("EN", "TR"));

}  // namespace

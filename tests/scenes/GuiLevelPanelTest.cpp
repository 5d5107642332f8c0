// The level selection drawn in a real window, in English and Turkish; run under xvfb-run. Without a
// display the tests skip. Set REDLINE_SHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "levels/LevelManager.hpp"
#include "localisation/LanguageManager.hpp"
#include "localisation/LanguageTextUIHelper.hpp"
#include "menus/MenuFixture.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/GlRenderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/window/Window.hpp"
#include "scenes/LevelPanelBuilder.hpp"

namespace {

using engine::Color;
using engine::GameObject;

constexpr int kWidth = 960;
constexpr int kHeight = 540;

// Every test starts with one level whose park task is completed and whose checkpoint task is not.
// A test calls show, then shoot, then count: shot holds only the latest picture, so a change to
// the panel is invisible to count until shoot runs again.
class GuiRenderLevelPanel : public testing_support::MenuFixture {
  protected:
    void SetUp() override {
        std::string error;
        engine::WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.vsync = false;
        window = engine::Window::open(settings, error);
        // The skip leaves SetUp here, but gtest still runs TearDown, which therefore meets a null
        // window and renderer; resetting them is harmless.
        if (!window) GTEST_SKIP() << "no display (" << error << "); run under xvfb-run to draw";
        renderer = std::make_unique<engine::GlRenderer>(*window);
        ASSERT_TRUE(renderer->ready());
        engine::Canvas::setScreenSize({kWidth, kHeight});
        GameObject::create("Camera").addComponent<engine::Camera>().clearColor = {0.3f, 0.3f, 0.3f, 1};
        game::LevelManager::instance.reset();
        GameObject& levels = GameObject::create("LevelManager");
        // The object stays inactive while the component is added and given its level, so the
        // manager already has L1 when it is activated.
        levels.setActive(false);
        manager = &levels.addComponent<game::LevelManager>();
        game::Level level;
        level.id = "L1";
        level.park.id = "L1_park";
        level.checkpoint.id = "L1_checkpoint";
        manager->setLevels({level});
        levels.setActive(true);
        game::LevelRecord park;
        // This id equals level.park.id above, which ties the completion to the park task. Nothing
        // is completed for L1_checkpoint, so that card must show no tick.
        park.id = "L1_park";
        park.completed();
        engine::Canvas& canvas = engine::Canvas::create("MenuCanvas");
        canvas.setReferenceResolution({1920, 1080});
        panel = &scenes::buildLevelPanel(canvas.transform()).panel;
    }

    void TearDown() override {
        // The renderer was built on the window, so it goes first. The screen size and the level
        // manager are static and would otherwise carry over into the next test.
        renderer.reset();
        window.reset();
        engine::Canvas::setScreenSize(engine::Canvas::kDefaultScreenSize);
        game::LevelManager::instance.reset();
    }

    void show(const char* language) {
        game::LanguageManager::instance()->setDefaultLanguage(language);
        // The argument true includes inactive children, needed because the panel may still be
        // hidden when its captions change language.
        for (auto* binding : panel->gameObject().getComponentsInChildren<game::LanguageTextUIHelper>(true))
            binding->UpdateLanguage();
        panel->gameObject().setActive(true);
    }

    void shoot(const std::string& name) {
        // The frame has to run before the drawing, since the panel brings its switch up to date in
        // it. A failed assertion below leaves only this helper, and the test goes on with its
        // counts.
        frames(1);
        renderer->render();
        EXPECT_EQ(renderer->takeErrors(), 0);
        shot = renderer->captureScreen();
        ASSERT_EQ(shot.width, kWidth);
        if (const char* keep = std::getenv("REDLINE_SHOT_DIR"))
            shot.writePng(std::filesystem::path(keep) / (name + ".png"));
    }

    // Pixels of an object's screen rectangle that pass a test.
    int count(const engine::Component& part, const std::function<bool(Color)>& test) const {
        const engine::Rect r = part.gameObject().getComponent<engine::RectTransform>()->screenRect();
        int n = 0;
        // The edge pixels are left out: a rectangle at x 100, 50 wide, is read from 101 to 148.
        // Its y grows upwards while picture rows run down, so y 0 reads row 539. Nothing clips the
        // range, so the part must lie inside the window.
        for (int y = static_cast<int>(r.y) + 1; y < static_cast<int>(r.y + r.height) - 1; ++y)
            for (int x = static_cast<int>(r.x) + 1; x < static_cast<int>(r.x + r.width) - 1; ++x)
                n += test(shot.pixel(x, kHeight - 1 - y)) ? 1 : 0;
        return n;
    }

    // Green has to stand out from both other channels, so neither white nor the 0.3 grey of the
    // camera's background passes.
    static bool green(Color c) { return c.g > 0.4f && c.g > c.r + 0.2f && c.g > c.b + 0.15f; }
    static bool light(Color c) { return c.r > 0.6f && c.g > 0.6f && c.b > 0.6f; }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
    engine::RgbImage shot;
    game::LevelManager* manager = nullptr;
    game::LevelPanel* panel = nullptr;
};

TEST_F(GuiRenderLevelPanel, TheCompletedTaskIsMarkedAndTheSwitchShowsEarning) {
    show("EN");
    shoot("level_panel_EN");
    EXPECT_GT(count(*panel->parkCorrect, green), 150) << "the park task is done";
    EXPECT_EQ(count(*panel->checkpointCorrect, green), 0) << "the checkpoint task is open";
    ASSERT_TRUE(panel->earningMoneyOpen);
    EXPECT_GT(count(*panel->earningMoneyOpen, green), 300) << "earning is on after the first frame";
    panel->FreeRideEarningMoney(false);
    shoot("level_panel_EN_off");
    EXPECT_EQ(count(*panel->earningMoneyOpen, green), 0);
}

TEST_F(GuiRenderLevelPanel, LabelsAreDrawnInTurkish) {
    show("TR");
    shoot("level_panel_TR");
    EXPECT_GT(count(*panel->highwayDirection, light), 40) << panel->highwayDirection->text();
    EXPECT_GT(count(*panel->checkpointReward, light), 40);
    EXPECT_FALSE(panel->checkpointCorrect->gameObject().activeSelf());
}

}  // namespace

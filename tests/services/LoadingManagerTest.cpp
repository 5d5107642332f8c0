/*
 * Runs whole scene loads through the loading screen on a fixed clock and checks its progress
 * texts, duration, banner and clean-up. LoadScene starts a load, and runLoad then steps frames
 * until the canvas hides, collecting the texts on the way. Time scale, the services and
 * LoadingManager::instance are shared with the engine, so the tests set the scale themselves and
 * the fixture resets the instance and services.
 */
#include "services/LoadingManager.hpp"

#include <gtest/gtest.h>

#include "platform/services/Adverts.hpp"
#include "platform/services/Services.hpp"
#include "platform/time/RoutineScheduler.hpp"
#include "scenes/LoadingScreen.hpp"
#include "support/EngineFixture.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Time;
using testing_support::EngineFixture;

// Each yielded value is the build's progress so far. The screen gives building 90 % of its range,
// so 0.3 is shown as 0.3 * 0.9 = 27 %.
engine::SceneBuild threeSteps(engine::Scene&) {
    co_yield 0.3f;
    co_yield 0.6f;
}

class Loading : public EngineFixture {
  protected:
    Loading() {
        LoadingManager::instance.reset();
        engine.registerScene("Level", threeSteps);
        // The empty start scene keeps the manager from loading by itself, so each test decides
        // when a load begins.
        manager = &scenes::buildLoadingManager("");
        frames(1);
    }
    ~Loading() override {
        LoadingManager::instance.reset();
        engine::resetServices();
    }

    // Runs frames until the screen is hidden again, noting each progress text shown; returns the real
    // seconds it took.
    double runLoad(std::vector<std::string>& texts) {
        double began = Time::realtimeSinceStartup();
        // The limit of 2000 frames, about 33 seconds at 60 per second, ends the loop when a load
        // never finishes; the test then fails on its checks instead of hanging.
        for (int frame = 0; frame < 2000 && manager->loadingCanvas->activeSelf(); ++frame) {
            // Only changes are noted, so a text that stays for many frames appears once. The empty
            // check must come first, since back() needs an element.
            if (texts.empty() || texts.back() != manager->progressText->text())
                texts.push_back(manager->progressText->text());
            frames(1);
        }
        return Time::realtimeSinceStartup() - began;
    }

    LoadingManager* manager;
};

TEST_F(Loading, ALoadWhilePausedUsesRealTimeAndEndsAtFullSpeed) {
    EXPECT_FALSE(manager->loadingCanvas->activeSelf()) << "hidden until a load";
    // With game time frozen, any step of the load that waited on scaled time would never end.
    Time::setTimeScale(0.0f);
    manager->LoadScene("Level", true, true);
    EXPECT_TRUE(manager->loadingCanvas->activeSelf());
    EXPECT_FALSE(manager->raycaster->enabled()) << "the screen takes no pointer input while it runs";
    std::vector<std::string> texts;
    double seconds = runLoad(texts);

    EXPECT_EQ(engine.activeScene().name(), "Level");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(manager->raycaster->enabled());
    EXPECT_FALSE(manager->loadingCanvas->activeSelf());
    EXPECT_EQ(texts.front(), "0%");
    EXPECT_EQ(texts.back(), "100%");
    EXPECT_NE(std::find(texts.begin(), texts.end(), "27%"), texts.end())
        << "0.3 of the build, 90 % for building";
    // Both animation states are played in full, so their lengths add to the fixed waits. The upper
    // bound leaves 0.25 seconds, or 15 frames, for the steps between them.
    float animations = manager->loadingCanvasAnimator->controller()->states()[1].length +
                       manager->loadingCanvasAnimator->controller()->states()[2].length;
    EXPECT_GE(seconds, animations + 0.4 + manager->minLoadTime);
    EXPECT_LT(seconds, animations + 0.4 + manager->minLoadTime + 0.25);
    EXPECT_EQ(engine::RoutineScheduler::current().runningCount(manager), 0u) << "the spinner stopped too";
}

TEST_F(Loading, WithoutTheStartAnimationTheLoadBeginsInTheSameFrame) {
    manager->LoadScene("Level", false, false);
    // Checked before any frame has run: the load has to begin inside LoadScene itself.
    EXPECT_TRUE(engine.loading());
    EXPECT_TRUE(engine::adverts().bannerShown()) << "the banner shows while loading";
    std::vector<std::string> texts;
    double seconds = runLoad(texts);
    EXPECT_LT(seconds, manager->minLoadTime + 0.2);
    EXPECT_FALSE(engine::adverts().bannerShown());
}

TEST_F(Loading, TheShapeSpinsClockwiseOnRealTime) {
    Time::setTimeScale(0.0f);
    float before = manager->valueShape->localRotationZ();
    manager->LoadScene("Level", true, true);
    // Sixty frames are one real second, so the expected change of -50 is the speed in degrees per
    // second; the negative sign is clockwise.
    frames(60);
    EXPECT_NEAR(manager->valueShape->localRotationZ() - before, -50.0f, 1.0f);
}

TEST_F(Loading, AnEmptyStartSceneLoadsNothingAndANamedOneLoadsAtStart) {
    frames(5);
    EXPECT_FALSE(engine.loading());
    EXPECT_EQ(engine.activeScene().name(), "");
    // The first manager has to be gone before the next is built, or the new one would remove
    // itself as a duplicate. The frame in between lets the destruction take effect, and the
    // manager pointer is not used after it.
    GameObject::destroy(manager->gameObject());
    frames(1);
    scenes::buildLoadingManager("Level");
    frames(120);
    EXPECT_EQ(engine.activeScene().name(), "Level");
}

TEST_F(Loading, ASecondManagerRemovesItselfAndTheFirstSurvivesLoads) {
    // The Ref turns false once its object is destroyed, which makes it possible to ask about the
    // duplicate after it is gone.
    engine::Ref<engine::GameObject> duplicate(scenes::buildLoadingManager("").gameObject());
    manager->LoadScene("Level", false, false);
    std::vector<std::string> texts;
    runLoad(texts);
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(LoadingManager::instance.get(), manager);
    EXPECT_EQ(manager->getActiveScene().name(), "Level");
}

}  // namespace
}  // namespace game

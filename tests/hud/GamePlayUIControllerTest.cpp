// The driving HUD's buttons in the whole game, headless: pause and resume, the menu's question, home,
// restart and the hand brake.
#include <gtest/gtest.h>

#include "hud/CarCameras.hpp"
#include "hud/GamePlayUIController.hpp"
#include "levels/LevelManager.hpp"
#include "platform/input/Input.hpp"
#include "platform/services/Adverts.hpp"
#include "platform/services/Services.hpp"
#include "platform/time/Time.hpp"
#include "scenes/GarageSceneFixture.hpp"
#include "services/DialogPanel.hpp"
#include "services/LoadingManager.hpp"
#include "services/SoundManager.hpp"
#include "vehicle/CarMovement.hpp"

namespace {

using engine::Time;
using game::CarMovement;
using game::GamePlayUIController;

// Plays the real game from its start screen into a free drive before each test, so the buttons act
// on the real level, sounds and adverts. car and hud point into the loaded drive and go stale when
// it is left or loaded again; waitForDrive sets them anew.
class GamePlayUI : public testing_support::GarageSceneFixture {
  protected:
    void SetUp() override {
        startGame();
        press("levelButton");
        press("freeRideButton");
        waitForDrive();
    }
    // Input is global: a key or pointer still held when a test ends would act in the next one.
    ~GamePlayUI() override { engine::Input::reset(); }

    // The drive is up and the loading screen gone.
    void waitForDrive() {
        // Waits for both the car and the end of the loading screen, for at most 600 frames, or 10
        // s of game time, so a drive that never starts fails instead of hanging.
        for (int frame = 0; frame < 600 && (!CarMovement::playerCar || loading()); ++frame)
            frames(1);
        // ASSERT macros need a function returning void, which is why the results are handed over
        // in the members car and hud.
        ASSERT_TRUE(CarMovement::playerCar) << "the drive never started";
        ASSERT_FALSE(loading());
        frames(5);
        car = CarMovement::playerCar.get();
        hud = GamePlayUIController::controller.get();
    }

    // Clicks without running a frame afterwards.
    void click(const std::string& name) {
        // Looks the button up by name on each click, so a test also fails when the button exists
        // but is not shown.
        engine::GameObject* target = engine::EventSystem::findUiObject(name);
        ASSERT_NE(target, nullptr) << name << " is not shown";
        ASSERT_TRUE(engine::EventSystem::current()->click(*target)) << name << " cannot be pressed";
    }

    void tapKey(engine::Key key) {
        // Press and release each get a frame of their own, so the game sees the key go down and
        // then come up.
        engine::Input::injectKey(key, true);
        frames(1);
        engine::Input::injectKey(key, false);
        frames(1);
    }

    static bool loading() { return game::LoadingManager::instance->loadingCanvas->activeSelf(); }

    // Gives up quietly after 600 frames, so the tests check garage() themselves afterwards.
    void waitForGarage() {
        for (int frame = 0; frame < 600 && (!garage() || loading()); ++frame)
            frames(1);
    }

    // Paused and past the moment time stops.
    void pause() {
        press("PauseButton");
        // Time stops 0.05 s after the press, which is three frames; five leave a margin.
        frames(5);
        ASSERT_EQ(Time::timeScale(), 0.0f);
    }

    // The car has a separate engine sound for the inside and the outside view, so mute is asked
    // per camera location.
    bool engineMuted(game::CamLocation location) const {
        return car->carSounds.getAudioSource(location)->mute();
    }
    static bool effectsMuted() { return game::SoundManager::instance->sfxSource->mute(); }
    static bool dialogShown() { return game::DialogPanel::instance->canvas->activeInHierarchy(); }

    CarMovement* car = nullptr;
    GamePlayUIController* hud = nullptr;
};

TEST_F(GamePlayUI, PauseStopsTimeAMomentAfterThePressAndResumeHearsOnlyTheActiveCamerasEngine) {
    press("CamChangeButton");
    // Makes sure the inside view is active; otherwise the check after the resume would expect the
    // wrong engine to be heard.
    ASSERT_EQ(car->getComponent<game::CarCameras>()->activeCam().camLocation, game::CamLocation::Interior);
    // click instead of press, because a frame run here would shift the count towards the stop:
    // 0.05 s is three frames, so time still runs after two and stands after four.
    click("PauseButton");
    EXPECT_TRUE(hud->pausePanel->activeSelf());
    EXPECT_FALSE(hud->gamePlayPanel->activeSelf());
    EXPECT_TRUE(engine::adverts().bannerShown());
    EXPECT_TRUE(effectsMuted());
    EXPECT_TRUE(engineMuted(game::CamLocation::Interior));
    EXPECT_TRUE(engineMuted(game::CamLocation::Exterior));
    frames(2);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the last frames still run";
    frames(2);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "stopped 0.05 s after the press";
    const engine::Vec3 parked = car->transform().position();
    frames(60);
    // Frames go on while the time scale is 0, but the car must not move at all, so the positions
    // are compared without a tolerance.
    EXPECT_EQ(car->transform().position(), parked);

    press("ResumeButton");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(hud->pausePanel->activeSelf());
    EXPECT_TRUE(hud->gamePlayPanel->activeSelf());
    EXPECT_FALSE(engine::adverts().bannerShown());
    EXPECT_FALSE(effectsMuted());
    EXPECT_FALSE(engineMuted(game::CamLocation::Interior)) << "the inside view's engine is heard";
    EXPECT_TRUE(engineMuted(game::CamLocation::Exterior)) << "and only that one";
}

TEST_F(GamePlayUI, TheRoadsLabelsWaitHiddenForTheKindsThatShowThem) {
    ASSERT_TRUE(hud->distanceText && hud->closeOvertakesText && hud->wrongWayText);
    // The first two labels are hidden through their parent, so the parent's own flag is checked;
    // the label's flag would say nothing about it.
    EXPECT_FALSE(hud->distanceText->transform().parent()->gameObject().activeSelf());
    EXPECT_FALSE(hud->closeOvertakesText->transform().parent()->gameObject().activeSelf());
    EXPECT_FALSE(hud->wrongWayText->gameObject().activeSelf());
    EXPECT_FALSE(hud->CloseOvertakeCounterUI->activeSelf());
    EXPECT_FALSE(hud->pausePanel->activeSelf());
}

TEST_F(GamePlayUI, AResumeBeforeTimeStopsKeepsTheDriveRunning) {
    click("PauseButton");
    // One frame is less than the three until time stops, so the stop is still pending when the
    // resume comes. The ten frames after it would run into that stop if the resume did not cancel
    // it.
    frames(1);
    press("ResumeButton");
    frames(10);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(hud->paused());
}

TEST_F(GamePlayUI, TheMenuAsksAndNoReturnsToThePausedGameUnchanged) {
    pause();
    const engine::Vec3 parked = car->transform().position();
    press("MenuButton");
    ASSERT_TRUE(dialogShown());
    EXPECT_EQ(textOf("uiTextDescription"), "Leave this drive and go back to the garage?");
    EXPECT_EQ(textOf("uiButtonPositive"), "YES");
    EXPECT_EQ(textOf("uiButtonNegative"), "NO");
    press("uiButtonNegative");
    // A full second of frames with time stopped: closing the dialog must not wake the drive, its
    // sounds or the banner.
    frames(60);
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(garage(), nullptr) << "still driving";
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(hud->pausePanel->activeSelf());
    EXPECT_TRUE(engine::adverts().bannerShown());
    EXPECT_TRUE(effectsMuted());
    EXPECT_TRUE(engineMuted(game::CamLocation::Exterior));
    EXPECT_EQ(car->transform().position(), parked);

    press("MenuButton");
    press("uiButtonPositive");
    // Checked before the garage is up: the banner and the mute are lifted by the YES itself, not
    // by the next scene.
    EXPECT_FALSE(engine::adverts().bannerShown());
    EXPECT_FALSE(effectsMuted());
    waitForGarage();
    EXPECT_NE(garage(), nullptr) << "yes leads to the garage";
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GamePlayUI, EscapeLeavesForTheGarageWithoutAQuestionButResumesAPausedDrive) {
    pause();
    // The same key has two meanings: with the drive paused it only resumes, and while driving,
    // further down, it leaves at once.
    tapKey(engine::Key::Escape);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(hud->gamePlayPanel->activeSelf());
    tapKey(engine::Key::P);
    frames(5);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "P pauses too";
    tapKey(engine::Key::P);
    EXPECT_EQ(Time::timeScale(), 1.0f);

    tapKey(engine::Key::Escape);
    EXPECT_FALSE(dialogShown());
    waitForGarage();
    EXPECT_NE(garage(), nullptr);
}

TEST_F(GamePlayUI, RestartReplaysTheRunningKind) {
    // Sets the kind after the drive has begun, so the replay has to take it from the running
    // level.
    game::LevelManager::instance->activeLevel->startingMode(game::LevelType::FreeOneWay);
    // The Ref empties when its object is destroyed, which is how the loop below sees that the old
    // drive is gone.
    const engine::Ref<CarMovement> first(*car);
    pause();
    press("RestartButton");
    EXPECT_FALSE(engine::adverts().bannerShown());
    EXPECT_FALSE(effectsMuted());
    for (int frame = 0; frame < 600 && first; ++frame)
        frames(1);
    ASSERT_FALSE(first) << "the drive was loaded again";
    // Only now is playerCar sure not to be the old car; called earlier, the wait could have ended
    // at once on the drive being left.
    waitForDrive();
    EXPECT_NE(car, nullptr);
    EXPECT_EQ(game::LevelManager::instance->activeLevel->getActiveMode(), game::LevelType::FreeOneWay);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(hud->paused());
}

TEST_F(GamePlayUI, TheHandBrakeHoldsWhileItsButtonIsHeldAndLetsGoOnRelease) {
    auto& events = *engine::EventSystem::current();
    // Asks the button for its place on the screen, so the test holds when the layout changes.
    const engine::Vec2 at = engine::EventSystem::findUiObject("HandBrakeButton")
                                ->getComponent<engine::RectTransform>()
                                ->screenPosition();
    const auto rearBrake = [this] { return car->wheels.rearWheels.RearLeft.wheelCollider->brakeTorque(); };
    // Frames of 1/60 s: the wheels take the brake at the next physics step.
    events.injectPointerDown(0, at);
    EXPECT_TRUE(hud->handbrake);
    // The flag changes with the press, but the torque only with a physics step, hence the frames
    // between the two checks.
    frames(2);
    EXPECT_GT(rearBrake(), 0.0f);
    events.injectPointerUp(0, at);
    EXPECT_FALSE(hud->handbrake);
    frames(2);
    EXPECT_EQ(rearBrake(), 0.0f) << "released at the next step";

    events.injectPointerDown(0, at);
    frames(1);
    // The pointer is never lifted here. Pausing hides the panel with the button, and that alone
    // has to release the brake, or the car would resume with it still on.
    pause();
    EXPECT_FALSE(hud->handbrake) << "the hidden button lets go";
}

}  // namespace

/*
 * Drives the air suspension control frame by frame and compares its heights with the wheels, the
 * sound and the save. Holding a direction moves the front or rear height between 0.05 and 0.2, and
 * a frame passes the result on to the shown car's wheels and, scrambled, to a key made of the
 * suspension id, the car id and 0 for front or 1 for rear. The control asks for the shown car
 * through a function, so swapping the fixture's car changes what it works on. Start from
 * showControl, then press and hold.
 */
#include "garage/AirSuspensionManager.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/Encryption.hpp"
#include "garage/CarProperties.hpp"
#include "garage/GarageFixture.hpp"
#include "hud/HoldButton.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/store/SettingsStore.hpp"
#include "scenes/GaragePanels.hpp"
#include "services/SoundClips.hpp"

namespace {

using game::AirSuspensionManager;

constexpr float kFrame = 1.0f / 60.0f;

class AirSuspension : public testing_support::GarageFixture {
  protected:
    // The clips are created only when the library lacks them, since it can already hold them from
    // an earlier test.
    AirSuspension() {
        engine::AudioClipLibrary& clips = engine::audioClips();
        if (!clips.contains(game::SoundClips::AIR_SUSPENSION)) game::SoundClips::createAll(clips);
    }
    // One test stops the game clock; left at 0 it would freeze scaled time for the tests that
    // follow.
    ~AirSuspension() override { engine::Time::setTimeScale(1.0f); }

    // The shown car with its air suspension tried on, and the control shown for it.
    AirSuspensionManager& showControl(const std::string& carId, const char* suspension = "_suspension_air") {
        car = engine::Ref<game::CarProperties>(makeCar(carId));
        car->SelectSuspension(car->GetSuspension(carId + suspension));
        AirSuspensionManager& control =
            scenes::buildAirSuspension(engine::GameObject::create("Canvas").transform(),
                                       scenes::ui::Place::fill(), [this] { return car.get(); });
        control.gameObject().setActive(true);
        return control;
    }

    // Indices 0 and 1 are the front wheels, 2 and 3 the rear ones.
    float wheelHeight(int index) const {
        return car->getCarMovement()->wheels.all()[index]->wheelCollider->suspensionDistance();
    }
    // The stored height as the save holds it: scrambled, under id + carId + end.
    static std::string stored(const std::string& key) { return engine::settings().getString(key); }
    // std::stof throws when the decoded text does not begin with a number, so a missing or
    // unreadable height fails the test.
    static float storedHeight(const std::string& key) {
        return std::stof(game::Encryption::Decrypt(stored(key)));
    }
    static bool playing(AirSuspensionManager& control) {
        return control.getComponent<engine::AudioSource>()->isPlaying();
    }
    // Adding 0.5 rounds to the nearest frame count: 0.5 s gives 30 frames even if the division
    // comes out slightly below 30.
    void hold(float seconds) { frames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }

    engine::Ref<game::CarProperties> car;
};

TEST_F(AirSuspension, HoldingUpAtTheTopKeepsTheHeightAndTheSoundSilent) {
    AirSuspensionManager& control = showControl("coupe");
    control.FrontIncrease(true);
    hold(0.5f);
    EXPECT_FLOAT_EQ(control.getFrontDistance(), 0.2f);
    EXPECT_FALSE(playing(control));
    EXPECT_FLOAT_EQ(storedHeight("coupe_suspension_aircoupe0"), 0.2f);
}

TEST_F(AirSuspension, LoweringTheFrontIsHeardStoredScrambledAndPutOnTheFrontWheels) {
    AirSuspensionManager& control = showControl("coupe");
    control.FrontDecrease(true);
    hold(0.5f);
    // Half a second lowers the front from 0.2 by 0.05, a speed of 0.1 per second. The tolerance
    // allows for the rounding of 30 small steps.
    EXPECT_NEAR(control.getFrontDistance(), 0.15f, 1e-4f);
    EXPECT_FLOAT_EQ(control.getRearDistance(), 0.2f);
    EXPECT_TRUE(playing(control));
    const std::string front = stored("coupe_suspension_aircoupe0");
    EXPECT_EQ(front.find("0.15"), std::string::npos) << "the height is not stored plain: " << front;
    EXPECT_NEAR(storedHeight("coupe_suspension_aircoupe0"), 0.15f, 1e-4f);
    EXPECT_FLOAT_EQ(storedHeight("coupe_suspension_aircoupe1"), 0.2f);
    for (int wheel : {0, 1})
        EXPECT_FLOAT_EQ(wheelHeight(wheel), control.getFrontDistance());
    for (int wheel : {2, 3})
        EXPECT_FLOAT_EQ(wheelHeight(wheel), 0.2f);

    control.FrontDecrease(false);
    // Letting go only changes the held state; the sound stops when the next frame looks at it.
    frames(1, kFrame);
    EXPECT_FALSE(playing(control));
}

TEST_F(AirSuspension, HeightsStopAtTheEndsOfTheTravel) {
    AirSuspensionManager& control = showControl("hatch");
    control.RearDecrease(true);
    // The full travel of 0.15 takes 1.5 s, so at 1.4 s the control is still moving and heard, and
    // another 0.5 s carries it past the end.
    hold(1.4f);
    EXPECT_TRUE(playing(control));
    hold(0.5f);
    EXPECT_FLOAT_EQ(control.getRearDistance(), 0.05f);
    EXPECT_FALSE(playing(control)) << "silent once the end is reached";
    EXPECT_FLOAT_EQ(wheelHeight(3), 0.05f);

    control.RearDecrease(false);
    control.RearIncrease(true);
    hold(2.0f);
    EXPECT_FLOAT_EQ(control.getRearDistance(), 0.2f);
}

TEST_F(AirSuspension, RunsOnRealTimeWhileTheGameIsPaused) {
    AirSuspensionManager& control = showControl("coupe");
    // Scaled time stands still from here on, yet the height must move by the same 0.05 as in a
    // running game.
    engine::Time::setTimeScale(0.0f);
    control.RearDecrease(true);
    hold(0.5f);
    EXPECT_NEAR(control.getRearDistance(), 0.15f, 1e-4f);
    EXPECT_NEAR(wheelHeight(2), 0.15f, 1e-4f);
}

TEST_F(AirSuspension, UpAndDownTogetherHoldTheHeightNearlyStill) {
    AirSuspensionManager& control = showControl("coupe");
    control.FrontDecrease(true);
    hold(0.5f);
    control.FrontIncrease(true);
    hold(1.0f);
    // One frame's step is about 0.0017, more than this tolerance, so the two directions have to
    // cancel out within a frame. The sound goes on because buttons are held and the height is not
    // at an end.
    EXPECT_NEAR(control.getFrontDistance(), 0.15f, 1e-3f);
    EXPECT_TRUE(playing(control));
}

TEST_F(AirSuspension, StartsFromTheStoredHeightsAndTamperedOnesAreClamped) {
    struct Case {
        std::string front;
        float expected;
    };
    // 0.1 lies within the travel and is kept, 5 comes down to 0.2 and -1 goes up to 0.05. Decoding
    // "not scrambled" gives "bctn", which is no number, so the height falls back to 0.2.
    const Case cases[] = {{game::Encryption::Encrypt("0.1"), 0.1f},
                          {game::Encryption::Encrypt("5"), 0.2f},
                          {game::Encryption::Encrypt("-1"), 0.05f},
                          {"not scrambled", 0.2f}};
    for (const Case& c : cases) {
        // The height must be stored before the car is shown, because the control starts from the
        // stored value.
        engine::settings().setString("coupe_suspension_aircoupe0", c.front);
        AirSuspensionManager& control = showControl("coupe");
        EXPECT_FLOAT_EQ(control.getFrontDistance(), c.expected) << c.front;
        frames(1, kFrame);
        EXPECT_FLOAT_EQ(wheelHeight(0), c.expected);
        // The frame also writes the corrected height back, so a stored 5 is replaced by 0.2.
        EXPECT_FLOAT_EQ(storedHeight("coupe_suspension_aircoupe0"), c.expected) << "store matches the car";
    }
}

TEST_F(AirSuspension, ASuspensionWithoutAirIsLeftAlone) {
    AirSuspensionManager& control = showControl("coupe", "_suspension_sport");
    const float front = wheelHeight(0);
    control.FrontIncrease(true);
    control.RearDecrease(true);
    hold(0.5f);
    EXPECT_FLOAT_EQ(wheelHeight(0), front) << "the fixed sport height stays";
    EXPECT_FALSE(playing(control));
    EXPECT_FALSE(engine::settings().hasKey("coupe_suspension_sportcoupe0"));
    EXPECT_FALSE(engine::settings().hasKey("coupe_suspension_aircoupe0"));

    // The front and rear buttons are still held, so the control keeps running its frames with a
    // null car.
    car = {};  // the garage shows no car
    hold(0.2f);
    EXPECT_FALSE(playing(control));
}

TEST_F(AirSuspension, AnotherShownCarIsReadBeforeItIsWritten) {
    AirSuspensionManager& control = showControl("coupe");
    control.FrontDecrease(true);
    hold(0.5f);
    control.FrontDecrease(false);
    engine::settings().setString("hatch_suspension_airhatch0", game::Encryption::Encrypt("0.1"));

    car = engine::Ref<game::CarProperties>(makeCar("hatch"));
    car->SelectSuspension(car->GetSuspension("hatch_suspension_air"));
    // In this one frame the control has to notice the new car and load its 0.1 first. Writing
    // first would put the coupe's 0.15 under the hatch's key.
    frames(1, kFrame);
    EXPECT_FLOAT_EQ(control.getFrontDistance(), 0.1f);
    EXPECT_FLOAT_EQ(storedHeight("hatch_suspension_airhatch0"), 0.1f);
    EXPECT_NEAR(storedHeight("coupe_suspension_aircoupe0"), 0.15f, 1e-4f);
}

TEST_F(AirSuspension, TheButtonsDriveTheControlAndTheDrivenCarUsesTheHeights) {
    AirSuspensionManager& control = showControl("coupe");
    // Stores the tried-on suspension as the fitted one; without this the car made below would come
    // up with its first suspension and ignore the heights.
    car->UseSuspension(car->activeSuspension());
    auto* button = control.transform().find("RearDecrease")->gameObject().getComponent<game::HoldButton>();
    ASSERT_NE(button, nullptr);
    button->onPointerDown({});
    hold(0.5f);
    button->onPointerUp({});
    frames(1, kFrame);
    EXPECT_FALSE(playing(control));
    const float rear = control.getRearDistance();
    EXPECT_NEAR(rear, 0.15f, 1e-3f);

    game::CarProperties& next = makeCar("coupe");  // the car as the driving scene makes it
    EXPECT_FLOAT_EQ(next.getCarMovement()->wheels.all()[3]->wheelCollider->suspensionDistance(), rear);
    EXPECT_FLOAT_EQ(next.getCarMovement()->wheels.all()[0]->wheelCollider->suspensionDistance(), 0.2f);
}

}  // namespace

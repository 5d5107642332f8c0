/*
 * Drives a complete car through simulated frames and checks its gears, speeds, brakes, steering,
 * lights, sounds and registration as the player car. loadScene has to run before the helpers are
 * used, because it fills in the car, pedal and HUD pointers they read. Input is set through pedal,
 * steerKeys or injected keys, stays set until it is changed, and reaches the car as frames of 0.02
 * s are run. Expected speeds come from the gear bands: a band is as wide as its gear allows, and
 * forward bands are stacked on one another up to the top speed.
 */
#include "vehicle/CarMovement.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/input/Input.hpp"
#include "platform/physics/WheelCollider.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "vehicle/DriveFixture.hpp"

namespace {

using engine::Input;
using engine::Key;
using game::CarMovement;
using game::GearTypes;
using Shift = game::CarMovement::GearUpDown;

class CarMovementTest : public testing_support::DriveFixture {
  protected:
    // One frame with the key down and one with it up, so that two presses in a row count as two
    // shifts. The car drives on for both frames with whatever pedal is held.
    void press(Key key) {
        Input::injectKey(key, true);
        frames(1, kStep);
        Input::injectKey(key, false);
        frames(1, kStep);
    }
    float maxSpeed() const { return car->hooks.maxSpeed(); }
    // Width of one gear's band in km/h, not its top speed. The two agree only for first gear and
    // reverse, whose bands start at 0; for higher gears the widths below must be added.
    float bandOf(int gear) const {
        const game::Gear& g = car->carConfig.GearSettings;
        return g.bandWidth(car->carConfig.EngineTorque,
                           gear < 0 ? g.ReverseGearRatio : g.GearboxGearRatio[gear]);
    }
    // The sign is dropped so that left and right slides compare alike, and a wheel off the ground
    // counts as 0.
    float slip(game::Wheel& wheel) const {
        engine::WheelHit hit;
        return wheel.wheelCollider->GetGroundHit(hit) ? std::fabs(hit.sidewaysSlip) : 0.0f;
    }
    // Brakes with the pedal until the car stands; returns the distance, metres.
    float brakeToStop() {
        const engine::Vec3 start = car->transform().position();
        pedal(-1.0f);
        // Gives up after 1500 frames, which is 30 s. The gear check matters in full automatic,
        // where a held brake ends in reverse and the car would drive back towards the start,
        // spoiling the distance. The pedal is still at -1 on return.
        for (int i = 0; i < 1500 && rawSpeed() > 0.3f && car->currentGear >= 0; ++i)
            frames(1, kStep);
        return engine::distance(start, car->transform().position());
    }
};

TEST_F(CarMovementTest, BandsAreRunningSumsOfTorqueOverRatioOverFinalDrive) {
    loadScene();
    const game::CarConfig& config = car->carConfig;
    float sum = 0.0f;
    for (int gear = 0; gear < static_cast<int>(config.GearSettings.GearboxGearRatio.size()); ++gear) {
        car->currentGear = gear;
        // The gear was written by hand, so this call with no shift brings bandBottom and bandTop
        // in line with it.
        car->gearUpOrDown(Shift::none);
        EXPECT_FLOAT_EQ(car->bandBottom(), sum);
        // The formula is written out instead of using bandOf, so bandWidth is not checked against
        // itself. With widths of 30 and 25, say, first gear covers 0 to 30 and second 30 to 55.
        sum += config.EngineTorque / config.GearSettings.GearboxGearRatio[gear] /
               config.GearSettings.LastGearRatio;
        EXPECT_FLOAT_EQ(car->bandTop(), sum);
    }
    EXPECT_FLOAT_EQ(sum, maxSpeed());
    car->gearUpOrDown(Shift::up);
    // Gears are numbered from 0, so 4 is fifth gear, and the dashboard shows the number plus one.
    EXPECT_EQ(car->currentGear, 4) << "up in the top gear keeps it";
    // No frame runs between the shift and the check, so the label has to be refreshed by hand.
    showDashboard();
    EXPECT_EQ(gearText->text(), "5");
    car->currentGear = -1;
    car->gearUpOrDown(Shift::down);
    EXPECT_EQ(car->currentGear, -1) << "down in reverse keeps it";
    // Reverse is not stacked on the forward bands: it starts at 0 and is as wide as its own ratio
    // gives.
    EXPECT_FLOAT_EQ(car->bandBottom(), 0.0f);
    EXPECT_FLOAT_EQ(car->bandTop(), bandOf(-1));
    showDashboard();
    EXPECT_EQ(gearText->text(), "R");
    EXPECT_EQ(car->lights.reverseLight.getStatus(), game::LightStatus::On);
    // One step up from reverse (-1) is first gear (0), with no neutral between them.
    car->gearUpOrDown(Shift::up);
    showDashboard();
    EXPECT_EQ(gearText->text(), "1");
    EXPECT_EQ(car->lights.reverseLight.getStatus(), game::LightStatus::Off);
}

TEST_F(CarMovementTest, FullAutomaticShiftsUpAtEachBandTopAndSettlesAtTopSpeed) {
    loadScene();
    pedal(1.0f);
    std::vector<float> shiftSpeeds;
    int gear = car->currentGear;
    // 3000 frames of 0.02 s, a minute at full throttle, which has to be enough for the four shifts
    // and for the speed to settle.
    for (int i = 0; i < 50 * 60; ++i) {
        frames(1, kStep);
        // The reported speed may not pass the band top, while the body's own speed may run up to
        // 2% over the maximum.
        ASSERT_LE(car->getSpeed(), car->bandTop());
        ASSERT_LE(rawSpeed(), maxSpeed() * 1.02f);
        if (car->currentGear == gear) continue;
        ASSERT_EQ(car->currentGear, gear + 1) << "only up-shifts, one gear at a time";
        shiftSpeeds.push_back(rawSpeed());
        gear = car->currentGear;
    }
    ASSERT_EQ(shiftSpeeds.size(), 4u);
    float top = 0.0f;
    for (int g = 0; g < 4; ++g) {
        // Adds up the widths, so the third shift, for example, is held against the sum of the
        // first three bands.
        top += bandOf(g);
        std::printf("shift %d->%d at %.1f km/h (band top %.1f)\n", g + 1, g + 2, shiftSpeeds[g], top);
        EXPECT_GE(shiftSpeeds[g], top);
        // The speed is read after the frame that shifted, so it lies a little past the band top; 2
        // km/h is the room for that.
        EXPECT_LT(shiftSpeeds[g], top + 2.0f);
    }
    std::printf("settled at %.1f km/h of %.1f\n", rawSpeed(), maxSpeed());
    EXPECT_NEAR(rawSpeed(), maxSpeed(), maxSpeed() * 0.02f);
    EXPECT_EQ(gearText->text(), "5");
}

TEST_F(CarMovementTest, FullBrakingFrom100StopsInAPlausibleDistance) {
    loadScene();
    ASSERT_TRUE(accelerateTo(100.0f));
    const float distance = brakeToStop();
    std::printf("stopping distance from 100 km/h: %.1f m\n", distance);
    // 100 km/h is 27.8 m/s, so by v²/2d the limits of 30 m and 90 m stand for average
    // decelerations of about 12.9 and 4.3 m/s².
    EXPECT_GT(distance, 30.0f);
    EXPECT_LT(distance, 90.0f);
}

TEST_F(CarMovementTest, BrakingLightsTheBrakeLightAndHoldsTheFrontWheelsOnly) {
    loadScene();
    ASSERT_TRUE(accelerateTo(40.0f));
    pedal(-1.0f);
    frames(1, kStep);
    EXPECT_EQ(car->lights.breakeLight.getStatus(), game::LightStatus::On);
    // The full force is there one frame after the pedal goes down; it does not grow with the
    // pedal's travel.
    EXPECT_EQ(car->wheels.frontWheels.FrontLeft.wheelCollider->brakeTorque(), car->carConfig.BreakePower);
    EXPECT_EQ(car->wheels.rearWheels.RearLeft.wheelCollider->brakeTorque(), 0.0f);
    // The rear wheels roll free while braking, with neither brake nor drive torque on them.
    EXPECT_EQ(car->wheels.rearWheels.RearLeft.wheelCollider->motorTorque(), 0.0f);
    pedal(0.0f);
    frames(1, kStep);
    EXPECT_EQ(car->lights.breakeLight.getStatus(), game::LightStatus::Off);
    EXPECT_EQ(car->wheels.frontWheels.FrontLeft.wheelCollider->brakeTorque(), 0.0f);
}

TEST_F(CarMovementTest, FullSteeringIsThirtyDegreesAtRestAndAQuarterAtTopSpeed) {
    loadScene();
    steerKeys(1.0f);
    seconds(1.0f);
    EXPECT_FLOAT_EQ(car->wheels.getSteerAngle(), 30.0f);
    // The steering wheel model has turned by -500 degrees, which reads as 220 once two full turns
    // are added to bring it into 0 to 360.
    EXPECT_NEAR(car->carConfig.steeringWheelTrans->localEulerAngles().z, 720.0f - 500.0f, 0.01f);
    // The wheels get a second to centre again, so that the run up to top speed is straight.
    steerKeys(0.0f);
    seconds(1.0f);
    ASSERT_TRUE(accelerateTo(maxSpeed() - 0.5f));
    steerKeys(-1.0f);
    seconds(0.6f);
    // Turning costs speed, so the test first makes sure enough is left. The angle below is exact,
    // which relies on the limit staying at a quarter, 30 / 4 = 7.5 degrees, from three quarters of
    // top speed upwards.
    ASSERT_GT(car->getSpeed(), 0.75f * maxSpeed());
    EXPECT_FLOAT_EQ(car->wheels.getSteerAngle(), -7.5f);
}

TEST_F(CarMovementTest, WithTiltSteeringChosenTheKeysAndAControllerStillSteer) {
    // Written before loadScene so that the choice is in place when the scene is built.
    engine::settings().setString("SteeringType", "Acceleration");  // on a machine without an accelerometer
    loadScene();
    steerKeys(1.0f);
    seconds(1.0f);
    EXPECT_NEAR(car->wheels.getSteerAngle(), 30.0f, 0.5f);
    steerKeys(0.0f);
    Input::injectGamepadAxis(engine::GamepadAxis::LeftX, -1.0f);
    // Longer than the second given to the keys, since the wheels may have to swing back from the
    // right before going fully left.
    seconds(1.5f);
    EXPECT_NEAR(car->wheels.getSteerAngle(), -30.0f, 0.5f);
    Input::injectGamepadAxis(engine::GamepadAxis::LeftX, 0.0f);
    seconds(1.5f);
    EXPECT_NEAR(car->wheels.getSteerAngle(), 0.0f, 0.5f);
}

TEST_F(CarMovementTest, TheHandBrakeInATurnAt60MakesTheRearSlide) {
    loadScene();
    ASSERT_TRUE(accelerateTo(60.0f));
    pedal(0.0f);
    steerKeys(1.0f);
    // Runs the car for the given time and returns the largest slip seen on either rear wheel. A
    // peak is needed because a slide may build and fade within the interval, so its last frame
    // could miss it.
    auto rearSlipOver = [&](float duration) {
        float most = 0.0f;
        for (int i = 0; i < static_cast<int>(duration / kStep); ++i) {
            frames(1, kStep);
            most = std::max(
                {most, slip(car->wheels.rearWheels.RearLeft), slip(car->wheels.rearWheels.RearRight)});
        }
        return most;
    };
    const float turning = rearSlipOver(0.5f);
    const float speed = rawSpeed();
    // The steering key is still held, so the hand brake is the one input that differs between the
    // two measurements.
    Input::injectKey(Key::Space, true);
    const float pulled = rearSlipOver(1.0f);
    std::printf(
        "rear sideways slip in a full turn from 60 km/h: up to %.3f, then %.3f with the hand brake "
        "pulled at %.1f km/h\n",
        turning, pulled, speed);
    // The rear steps out past the tyre's peak (its sideways extremum slip) and far enough for skid
    // marks and the drift score; through the same turn without the hand brake it stays within it.
    const float peak = car->wheels.rearWheels.RearLeft.wheelCollider->sidewaysFriction().extremumSlip;
    EXPECT_LT(turning, peak);
    EXPECT_GT(pulled, peak);
    EXPECT_GT(pulled, 0.35f);
    EXPECT_GT(pulled, turning * 2.0f);
    Input::injectKey(Key::Space, false);
    frames(1, kStep);
    // With the hand brake on, this value is lowered to 1.0, so reading 1.5 one frame after the
    // release shows that the grip was put back.
    EXPECT_EQ(car->wheels.rearWheels.RearLeft.wheelCollider->sidewaysFriction().extremumValue, 1.5f)
        << "released, the content's grip is back";
    EXPECT_EQ(car->wheels.rearWheels.RearLeft.wheelCollider->brakeTorque(), 0.0f);
}

TEST_F(CarMovementTest, FullAutomaticDropsToReverseWithTheBrakeHeldAndDrivesBack) {
    loadScene();
    ASSERT_TRUE(accelerateTo(20.0f));
    pedal(-1.0f);
    int frame = 0;
    // Waits up to 500 frames, 10 s, for the gear to leave first.
    while (car->currentGear == 0 && frame++ < 500) {
        // Read ahead of the frame, because the frame that shifts also changes the speed. The limit
        // below is wider than 1 km/h for that reason: braking at 5 m/s², for instance, takes off
        // 0.36 km/h in one frame.
        const float before = car->getSpeed();
        frames(1, kStep);
        if (car->currentGear == -1) {
            EXPECT_LT(before, 1.5f) << "drops to reverse only once nearly stopped";
        }
    }
    ASSERT_EQ(car->currentGear, -1);
    EXPECT_LT(car->getSpeed(), 1.0f);
    EXPECT_LT(car->wheels.rearWheels.RearLeft.wheelCollider->motorTorque(), 0.0f) << "drives back that frame";
    EXPECT_EQ(gearText->text(), "R");
    seconds(3.0f);
    std::printf("reversing at %.1f km/h (band top %.1f)\n", -forwardSpeed(), bandOf(-1));
    EXPECT_LT(forwardSpeed(), -10.0f);
    EXPECT_EQ(car->lights.breakeLight.getStatus(), game::LightStatus::Off)
        << "in reverse the brake pedal drives";
    // The pedals swap roles in reverse: the throttle first has to stop the car rolling back, and
    // first gear follows only then.
    pedal(1.0f);
    for (frame = 0; car->currentGear == -1 && frame < 500; ++frame)
        frames(1, kStep);
    EXPECT_EQ(car->currentGear, 0) << "the throttle brakes, then shifts to first";
    seconds(2.0f);
    EXPECT_GT(forwardSpeed(), 5.0f);
}

TEST_F(CarMovementTest, ManuelShiftsOnlyOnTheKeysAndTheThrottleDrivesBackInReverse) {
    loadScene(GearTypes::Manuel);
    // The reported speed is capped at the band top, so this target is the highest that first gear
    // can reach.
    ASSERT_TRUE(accelerateTo(bandOf(0)));
    seconds(2.0f);
    EXPECT_EQ(car->currentGear, 0) << "no automatic up-shift";
    EXPECT_NEAR(rawSpeed(), bandOf(0), 1.5f) << "held at the band top";
    press(Key::LeftShift);
    EXPECT_EQ(car->currentGear, 1);
    press(Key::LeftControl);
    // The first press goes from second to first, this one from first to reverse, while the car is
    // still rolling forwards.
    press(Key::LeftControl);
    EXPECT_EQ(car->currentGear, -1) << "Manuel enters reverse at any speed";
    seconds(4.0f);
    // The throttle has been down since accelerateTo, so the car has already been working against
    // its forward roll for the 4 s before.
    pedal(1.0f);
    seconds(4.0f);
    EXPECT_LT(forwardSpeed(), -5.0f) << "the throttle drives backwards";
    pedal(-1.0f);
    frames(1, kStep);
    // Unlike in full automatic, the brake pedal still brakes in reverse here, and holding it does
    // not change the gear.
    EXPECT_EQ(car->lights.breakeLight.getStatus(), game::LightStatus::On);
    EXPECT_EQ(car->currentGear, -1);
}

TEST_F(CarMovementTest, AControllersShouldersShiftLikeTheKeys) {
    loadScene(GearTypes::Manuel);
    // The car is standing, so this also shows that Manuel lets second gear in without any speed.
    press(Key::GamepadRightShoulder);
    EXPECT_EQ(car->currentGear, 1);
    press(Key::GamepadLeftShoulder);
    EXPECT_EQ(car->currentGear, 0);
}

TEST_F(CarMovementTest, RealAutomaticChangesBetweenReverseAndFirstOnlyBelowOneKmh) {
    loadScene(GearTypes::RealAutomatic);
    // Five km/h beyond first gear's band, so the shift to second must have happened by itself.
    ASSERT_TRUE(accelerateTo(bandOf(0) + 5.0f));
    EXPECT_EQ(car->currentGear, 1) << "forward gears shift by themselves";
    press(Key::LeftControl);
    EXPECT_EQ(car->currentGear, 1) << "control is ignored in second gear";
    pedal(0.0f);
    brakeToStop();
    EXPECT_EQ(car->currentGear, 0) << "down-shifts by itself";
    ASSERT_TRUE(accelerateTo(10.0f));
    press(Key::LeftControl);
    EXPECT_EQ(car->currentGear, 0) << "no reverse while rolling";
    brakeToStop();
    // brakeToStop returns at about 0.3 km/h; one more second on the brake lets the car come to
    // rest before reverse is asked for.
    seconds(1.0f);
    pedal(0.0f);
    press(Key::LeftControl);
    ASSERT_EQ(car->currentGear, -1);
    pedal(1.0f);
    seconds(3.0f);
    EXPECT_LT(forwardSpeed(), -5.0f);
    press(Key::LeftShift);
    EXPECT_EQ(car->currentGear, -1) << "no first gear while rolling back";
    pedal(-1.0f);
    // brakeToStop cannot be used here, since its loop ends at once when the gear is below 0.
    // Stopping at 0.5 km/h leaves the speed under the 1 km/h limit for changing to first.
    for (int i = 0; i < 500 && rawSpeed() > 0.5f; ++i)
        frames(1, kStep);
    pedal(0.0f);
    press(Key::LeftShift);
    EXPECT_EQ(car->currentGear, 0);
}

TEST_F(CarMovementTest, AfterAnUpShiftTheEngineSpeedFallsToIdleAndTheNeedleFollowsSmoothly) {
    loadScene();
    ASSERT_TRUE(accelerateTo(bandOf(0) - 3.0f));
    const engine::AudioSource* exterior = car->carSounds.Exterior.get();
    float lastPitch = exterior->pitch();
    float lastNeedle = car->interiorRpmMeter.displayedValue();
    // Runs on the throttle that accelerateTo left down; the car needs it to cover the last 3 km/h
    // to the band top, where the shift ends the loop.
    while (car->currentGear == 0) {
        frames(1, kStep);
        EXPECT_LT(std::fabs(exterior->pitch() - lastPitch), 0.1f);
        lastPitch = exterior->pitch();
    }
    // The gauge's target still belongs to the old gear in this frame and drops only in the next
    // one.
    EXPECT_NEAR(car->interiorRpmMeter.targetValue, car->carConfig.MaxEngineRPM, 1.0f)
        << "the frame of the shift";
    frames(1, kStep);
    // Second gear's band begins where first gear's ends, so right after the shift the car is at
    // the bottom of its band and the engine close to idle.
    EXPECT_LT(car->interiorRpmMeter.targetValue, car->carConfig.IdleRPM + 300.0f);
    lastNeedle = car->interiorRpmMeter.displayedValue();
    frames(1, kStep);
    EXPECT_LT(car->interiorRpmMeter.displayedValue(), lastNeedle);
    // The target falls at once but the needle may cover less than a tenth of the scale in one
    // frame.
    EXPECT_LT(lastNeedle - car->interiorRpmMeter.displayedValue(), 0.1f * car->carConfig.MaxEngineRPM);
    // lastPitch dates from the frame of the shift, so this limit covers two frames, including the
    // drop in engine speed.
    EXPECT_LT(std::fabs(exterior->pitch() - lastPitch), 0.1f);
    EXPECT_NEAR(car->interiorSpeedMeter.targetValue, car->getSpeed(), 1e-3f);
}

TEST_F(CarMovementTest, AMenuCarHoldsItsFrontBrakesLitAndSilent) {
    CarMovement& player = loadScene();
    // From here on rawSpeed measures the menu car, while pedal still works the HUD's pedals, which
    // the player car shares.
    car = &extraCar(game::GameMode::Menu);
    EXPECT_EQ(CarMovement::playerCar.get(), &player) << "a display car never registers";
    EXPECT_EQ(car->wheels.frontWheels.FrontLeft.wheelCollider->brakeTorque(), 5000.0f);
    EXPECT_EQ(car->wheels.frontWheels.FrontRight.wheelCollider->brakeTorque(), 5000.0f);
    EXPECT_EQ(car->lights.breakeLight.getStatus(), game::LightStatus::On);
    EXPECT_TRUE(car->lights.breakeLight.lightOn->activeSelf());
    EXPECT_FALSE(car->carSounds.Exterior->isPlaying());
    // The menu car must stay put on its brakes even with the throttle down.
    pedal(1.0f);
    seconds(2.0f);
    EXPECT_LT(rawSpeed(), 0.1f);
}

TEST_F(CarMovementTest, ANewPlayerCarReplacesAnEarlierOne) {
    CarMovement& first = loadScene();
    EXPECT_EQ(CarMovement::playerCar.get(), &first);
    // Taken while the first car still exists. The Ref turns false once the car is destroyed,
    // whereas the plain reference may no longer be used then.
    const engine::Ref<CarMovement> old(first);
    CarMovement& second = extraCar(game::GameMode::GamePlay);
    EXPECT_EQ(CarMovement::playerCar.get(), &second);
    EXPECT_FALSE(old);
}

TEST_F(CarMovementTest, HooksStandInForTheHandBrakeButtonAndTheOvertakeSensing) {
    loadScene();
    hud->HandBrake(true);
    // Two frames, because the left rear wheel takes the hand brake one call later than the right
    // one. Its share is a tenth of the force.
    frames(2, kStep);
    EXPECT_FLOAT_EQ(car->wheels.rearWheels.RearLeft.wheelCollider->brakeTorque(),
                    car->carConfig.BreakePower * 0.1f);
    // With the hook emptied the button is still pulled, yet there is no force left to apply.
    car->hooks.brakeForce = {};
    frames(1, kStep);
    EXPECT_EQ(car->wheels.rearWheels.RearRight.wheelCollider->brakeTorque(), 0.0f) << "no brake fitted";
    hud->HandBrake(false);
    int overtakeCalls = 0;
    car->hooks.closeOvertakes = [&] { ++overtakeCalls; };
    frames(3, kStep);
    // One call a frame, so three frames give exactly three.
    EXPECT_EQ(overtakeCalls, 3);
}

TEST_F(CarMovementTest, TheEnginePitchGoesToTheSoundOfTheActiveCamera) {
    loadScene();
    ASSERT_TRUE(accelerateTo(20.0f));
    const float exterior = car->carSounds.Exterior->pitch();
    const float interior = car->carSounds.Interior->pitch();
    // 0.3 is the base of the pitch formula checked at the end, so anything above it comes from the
    // engine speed and the pedal.
    EXPECT_GT(exterior, 0.3f) << "heard from outside without a camera rig";
    car->hooks.activeCamera = [] { return game::CamLocation::Interior; };
    seconds(0.5f);
    // Exact equality: the sound that is not being heard keeps its last pitch and is not updated.
    EXPECT_EQ(car->carSounds.Exterior->pitch(), exterior);
    EXPECT_NE(car->carSounds.Interior->pitch(), interior);
    const float f = car->interiorRpmMeter.getValue();
    const float a = std::clamp(std::fabs(pedals->getAudioValue()), 0.1f, 1.0f);
    // The pitch is the gauge's value times the pedal's, plus 0.3. With f at 0.5, a full pedal
    // gives 0.8 and a released one, held at the lower clamp of 0.1, gives 0.35.
    EXPECT_NEAR(car->carSounds.Interior->pitch(), f * a + 0.3f, 0.02f);
}

}  // namespace

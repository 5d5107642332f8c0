/*
 * Checks the speed, rev and bar displays by setting values, running frames of 1/60 s and reading
 * back texts, needle angles and fill amounts. The dials glide towards a target and map the shown
 * value to an angle measured from the one recorded at the start. The bars move their fill in a
 * routine that runs on an owner object, so Start has to come before SetValue. Several tests also
 * count running routines, to show when a glide has ended or is reused.
 */
#include <gtest/gtest.h>

#include "hud/CarDashboards.hpp"
#include "hud/ImageBar.hpp"
#include "hud/ModernDashboard.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/time/RoutineScheduler.hpp"
#include "platform/ui/RectTransform.hpp"
#include "support/EngineFixture.hpp"

namespace game {
namespace {

using engine::GameObject;
using testing_support::EngineFixture;

class Dashboards : public EngineFixture {};

TEST_F(Dashboards, DigitalDisplayShowsTwoDigitSpeedsAndReverseAsR) {
    GameObject& hud = GameObject::create("hud");
    auto& dashboard = hud.addComponent<ModernDashboard>();
    dashboard.speed = &GameObject::create("speed").addComponent<engine::Text>();
    dashboard.gear = &GameObject::create("gear").addComponent<engine::Text>();
    struct Case {
        int speed;
        const char* speedText;
        int gear;
        const char* gearText;
    };
    // Speeds are padded to two digits but not cut, so 7 gives 07 and 123 stays whole. Gear -1
    // reads R, while 0 is shown as a plain digit.
    for (Case c : {Case{0, "00", -1, "R"}, Case{7, "07", 0, "0"}, Case{123, "123", 3, "3"}}) {
        dashboard.setSpeed(c.speed);
        dashboard.setGear(c.gear);
        EXPECT_EQ(dashboard.speed->text(), c.speedText);
        EXPECT_EQ(dashboard.gear->text(), c.gearText);
    }
    EXPECT_EQ(ModernDashboard::instance.get(), &dashboard);
}

TEST_F(Dashboards, HudDialGlidesAndTurnsClockwiseFromItsStartAngle) {
    auto& dials = GameObject::create("dials").addComponent<CarDashboards>();
    auto& needle = engine::RectTransform::create("speedNeedle");
    needle.setLocalRotationZ(120.0f);
    dials.speedDashboard.speedDashboardLine = &needle;
    dials.speedDashboard.maxValue = 200;
    dials.speedDashboard.maxAngle = 240.0f;
    dials.rpmDashboard.maxValue = 8000;
    frames(1);  // start records the start angle
    EXPECT_FLOAT_EQ(dials.speedDashboard.startAngle, 120.0f);

    dials.setSpeedValue(100.0f);
    frames(1);
    // One frame closes 5/60 of the gap: 100 * 5 / 60 is about 8.33, which turns the needle 240 *
    // 8.33 / 200 = 10 degrees, from 120 down to 110.
    float shown = 100.0f * 5.0f / 60.0f;
    EXPECT_NEAR(dials.speedDashboard.displayedValue(), shown, 1e-3);
    EXPECT_NEAR(needle.localRotationZ(), 120.0f - 240.0f * shown / 200.0f, 1e-3);
    frames(300);
    EXPECT_NEAR(needle.localRotationZ(), 0.0f, 1e-2);

    dials.setSpeedValue(500.0f);
    EXPECT_FLOAT_EQ(dials.speedDashboard.targetValue, 200.0f) << "the setter clamps the target";
    dials.setRpmValue(-50.0f);
    EXPECT_FLOAT_EQ(dials.rpmDashboard.targetValue, 0.0f);
    dials.speedDashboard.targetValue = 400.0f;  // set directly: the HUD needle itself is not clamped
    frames(300);
    // A target of 400 on a scale of 200 turns the needle 480 degrees, twice its range, and the
    // angle is read as -360 without wrapping.
    EXPECT_NEAR(needle.localRotationZ(), 120.0f - 480.0f, 0.1);
}

TEST_F(Dashboards, InteriorDialStopsAtItsEndAndKeepsTheNeedleTilt) {
    GameObject& needle = GameObject::create("needle");
    needle.transform().setLocalEulerAngles({20.0f, 0.0f, 90.0f});
    CarInteriorRpmMeter meter;
    meter.rpmDashboardLine = &needle.transform();
    meter.maxValue = 7000;
    meter.maxAngle = 180.0f;
    meter.recordStartAngle();
    frames(1);
    // The meter is a plain local object, not a component, so the loop has to feed it once a frame
    // for the needle to move.
    for (int i = 0; i < 600; ++i) {
        meter.setRpmValue(9000.0f);
        frames(1);
    }
    engine::Vec3 euler = needle.transform().localEulerAngles();
    // 90 - 180 gives -90, which reads as 270 once wrapped into 0 to 360.
    EXPECT_NEAR(euler.z, engine::wrapAngle360(90.0f - 180.0f), 0.05) << "stops at maxAngle";
    EXPECT_NEAR(euler.x, 20.0f, 0.05);
    EXPECT_GT(meter.getValue(), 1.0f) << "the shown value itself is not clamped";
}

class Bars : public EngineFixture {
  protected:
    Bars() {
        owner = &GameObject::create("bars").addComponent<engine::RectTransform>();
        image = &GameObject::create("bar").addComponent<engine::Image>();
        bar.bar = image;
    }
    engine::RectTransform* owner;
    engine::Image* image;
    ImageBar bar;
};

TEST_F(Bars, GlidesAtATenthOfAFillEveryHalfSecondAndStopsAtTheTarget) {
    image->setFillAmount(1.0f);
    bar.Start(*owner);
    EXPECT_FLOAT_EQ(bar.maxValue, 1.0f);
    bar.SetValue(0.5f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f) << "the first step, inside SetValue, had no frame time yet";
    frames(60);
    // Sixty frames are one second, so the fill drops by 0.2. The whole way from 1 to 0.5 takes 2.5
    // s, or 150 frames, and 180 have run by the next check.
    EXPECT_NEAR(image->fillAmount(), 0.8f, 1e-3);
    frames(120);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(bar.getValue(), 0.5f);
    EXPECT_EQ(engine::RoutineScheduler::current().runningCount(owner), 0u);
}

TEST_F(Bars, ATargetAboveTheMaximumStopsThereAndKeepsAnimating) {
    // Start takes the current fill as the maximum, so this bar can never show more than 0.6.
    image->setFillAmount(0.6f);
    bar.Start(*owner);
    bar.SetValue(0.3f);
    bar.SetValue(0.9f);  // the second target wins, from the current fill
    frames(300);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.6f);
    // The target of 0.9 is out of reach, so the glide never arrives and its routine stays alive.
    EXPECT_EQ(engine::RoutineScheduler::current().runningCount(owner), 1u);
}

// Started only for its id: routine ids count up, so the difference between two such probes tells
// how many routines began in between.
engine::Routine waitAFrame() {
    co_await engine::nextFrame();
}

// The countdown sets its bar every frame: one glide follows it, with no routine started per frame.
TEST_F(Bars, AValueSetEveryFrameTurnsTheRunningGlide) {
    image->setFillAmount(1.0f);
    bar.Start(*owner);
    const std::uint64_t before = owner->startRoutine(waitAFrame()).id;
    for (int i = 1; i <= 30; ++i) {
        // The value falls by 0.002 a frame, less than the 0.2 / 60 = 0.0033 the glide can cover,
        // so the fill ends at 1 - 0.06 = 0.94 with no lag.
        bar.SetValue(1.0f - 0.002f * static_cast<float>(i));
        frames(1);
    }
    EXPECT_NEAR(image->fillAmount(), 0.94f, 1e-3) << "the fill keeps up with a slower drain";
    EXPECT_EQ(owner->startRoutine(waitAFrame()).id, before + 2) << "one glide started in between";
}

// Without Start the bar has no owner to run a routine on, so the call must leave the fill alone.
TEST_F(Bars, SetValueBeforeStartDoesNothing) {
    image->setFillAmount(1.0f);
    bar.SetValue(0.0f);
    frames(30);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
}

}  // namespace
}  // namespace game

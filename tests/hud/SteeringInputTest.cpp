/*
 * Checks the wheel, the pedals, desktop and controller input, and the choice between wheel and
 * tilt, mostly in fixed frames of 0.02 s. Pointer drags go straight to the wheel's handlers, while
 * keys, sticks and tilt are injected into engine::Input and take effect through KeyboardDriving or
 * CarSteeringManager. SteeringTypeTest puts a manager over the same wheel and pedals, and the
 * stored steering type has to be written before that manager is created. Input state and services
 * are shared by the whole process, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hud/CarSteeringManager.hpp"
#include "hud/KeyboardDriving.hpp"
#include "hud/Pedals.hpp"
#include "hud/WheelSteering.hpp"
#include "platform/input/Input.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "platform/ui/Canvas.hpp"
#include "support/EngineFixture.hpp"

namespace {

using engine::Vec2;
using game::SteeringType;

// Holds one wheel and one pair of pedals for each test. The raw pointers belong to the scene's
// objects, so they are valid only while those objects exist.
class SteeringInputTest : public testing_support::EngineFixture {
  protected:
    SteeringInputTest() { engine::resetServices(); }
    ~SteeringInputTest() override {
        engine::Input::reset();
        engine::resetServices();
    }

    void SetUp() override {
        engine::Canvas& canvas = engine::Canvas::create("Canvas");
        rect = &engine::RectTransform::create("Wheel", &canvas.transform());
        rect->setSizeDelta({200, 200});
        wheel = &rect->gameObject().addComponent<game::WheelSteering>();
        pedals = &engine::GameObject::create("Pedals").addComponent<game::Pedals>();
        // The frame must come before the centre is read, so that the components have started and
        // the canvas has placed the wheel.
        frames(1, 0.02f);
        centre = rect->screenPosition();
    }

    // Pointer positions as offsets from the wheel's centre.
    void beginDrag(Vec2 offset) { wheel->onBeginDrag(event(offset)); }
    void drag(Vec2 offset) { wheel->onDrag(event(offset)); }
    // Builds a pointer event at an absolute screen position. Only the position is filled in.
    engine::PointerEvent event(Vec2 offset) const {
        engine::PointerEvent e;
        e.position = centre + offset;
        return e;
    }
    // getValue is a share of MaxAngle, so multiplying gives degrees: 0.5 at a MaxAngle of 180 is
    // 90.
    float angle() const { return wheel->getValue() * wheel->MaxAngle; }

    engine::RectTransform* rect = nullptr;
    game::WheelSteering* wheel = nullptr;
    game::Pedals* pedals = nullptr;
    Vec2 centre;
};

TEST_F(SteeringInputTest, ClockwiseTurnsRightAndCounterClockwiseLeftOnEitherSide) {
    struct Case {
        Vec2 from, to;
        float expected;
    };
    // The starts lie one pixel off the vertical, which puts them on a definite side. That is 0.57
    // degrees, so the real sweep is 89.43 and the tolerance of 0.7 covers the difference.
    for (const Case& c : {Case{{1, 100}, {100, 0}, 90.0f},     // right side, clockwise
                          Case{{-1, -100}, {-100, 0}, 90.0f},  // left side, clockwise
                          Case{{-1, 100}, {-100, 0}, -90.0f},  // left side, counter-clockwise
                          Case{{1, -100}, {100, 0}, -90.0f}}) {
        // Twice the expected angle, so the limit does not cut the result.
        wheel->MaxAngle = 180.0f;
        beginDrag(c.from);
        drag(c.to);
        EXPECT_NEAR(angle(), c.expected, 0.7f);
        EXPECT_NEAR(rect->localRotationZ(), -angle(), 1e-4f) << "the image turns clockwise for right";
        // Back to the start: the wheel is centred again.
        drag(c.from);
        EXPECT_NEAR(angle(), 0.0f, 1e-3f);
        // Ends the drag at the centred position, so the next case starts from zero.
        wheel->onEndDrag(event(c.from));
    }
}

TEST_F(SteeringInputTest, TheWheelStopsAtItsLargestAngleHoweverFarThePointerGoes) {
    wheel->MaxAngle = 120.0f;
    beginDrag({1, 100});
    // Each step is about a quarter turn, so the laps ask for some 1080 degrees. They also cross
    // the place where a pointer angle jumps between 180 and -180, which must not show as a jump in
    // the wheel.
    for (int lap = 0; lap < 3; ++lap)
        for (Vec2 p : {Vec2{100, 1}, Vec2{1, -100}, Vec2{-100, -1}, Vec2{-1, 100}})
            drag(p);
    EXPECT_FLOAT_EQ(angle(), 120.0f);
    // As many laps back. If the turn beyond 120 had been stored, this would only bring the wheel
    // to about 0; reaching -120 shows that the excess is dropped at the limit.
    for (int lap = 0; lap < 3; ++lap)
        for (Vec2 p : {Vec2{-100, -1}, Vec2{1, -100}, Vec2{100, 1}, Vec2{1, 100}})
            drag(p);
    EXPECT_FLOAT_EQ(angle(), -120.0f);
}

TEST_F(SteeringInputTest, ReleasedAtNinetyDegreesTheWheelIsCentredInAQuarterSecond) {
    beginDrag({1, 100});
    drag({100, 0});
    wheel->onEndDrag(event({100, 0}));
    ASSERT_NEAR(angle(), 90.0f, 0.7f);
    // 12 frames are 0.24 s and 13 are 0.26 s, so the quarter second falls between the two checks.
    frames(12, 0.02f);
    EXPECT_GT(angle(), 1.0f);
    frames(1, 0.02f);
    EXPECT_NEAR(angle(), 0.0f, 1e-3f);
    EXPECT_NEAR(rect->localRotationZ(), 0.0f, 1e-3f);
}

TEST_F(SteeringInputTest, AHeldDragKeepsItsAngle) {
    beginDrag({1, 100});
    drag({100, 0});
    // 0.6 s, more than twice the centring time, with no onEndDrag: the wheel must not centre while
    // it is held.
    frames(30, 0.02f);
    EXPECT_NEAR(angle(), 90.0f, 0.7f);
}

TEST_F(SteeringInputTest, ThrottleFromRestTakesOneSecond) {
    pedals->SetValue(1.0f);
    // The pedal moves by the frame time, 0.02 a frame: 49 frames give 0.98 and the fiftieth gives
    // 1.
    frames(49, 0.02f);
    EXPECT_NEAR(pedals->getValue(), 0.98f, 1e-4f);
    frames(1, 0.02f);
    EXPECT_NEAR(pedals->getValue(), 1.0f, 1e-5f);
    // One frame more must not overshoot, and the value is then exactly 1.
    frames(1, 0.02f);
    EXPECT_EQ(pedals->getValue(), 1.0f) << "and stays there";
}

TEST_F(SteeringInputTest, ReversingThePedalDropsToZeroAtOnceThenGlides) {
    pedals->SetValue(1.0f);
    frames(30, 0.02f);
    ASSERT_NEAR(pedals->getValue(), 0.6f, 1e-4f);
    // The change of sign takes effect inside SetValue, before a frame runs.
    pedals->SetValue(-1.0f);
    EXPECT_EQ(pedals->getValue(), 0.0f);
    frames(25, 0.02f);
    EXPECT_NEAR(pedals->getValue(), -0.5f, 1e-4f);
    pedals->SetValue(0.0f);  // a release is no reversal: it glides back
    EXPECT_NEAR(pedals->getValue(), -0.5f, 1e-4f);
    // The audio value glides at the same rate: ten frames bring it to 0.2 while the pedal returns
    // from -0.5 to -0.3.
    pedals->setAudioValue(1.0f);
    frames(10, 0.02f);
    EXPECT_NEAR(pedals->getValue(), -0.3f, 1e-4f);
    EXPECT_NEAR(pedals->getAudioValue(), 0.2f, 1e-4f);
}

TEST_F(SteeringInputTest, DesktopKeysPressThePedalsAndTurnTheWheel) {
    // The component is given no reference to the wheel or the pedals; adding it to an object is
    // enough.
    engine::GameObject::create("Keys").addComponent<game::KeyboardDriving>();
    engine::Input::injectKey(engine::Key::W, true);
    engine::Input::injectKey(engine::Key::D, true);
    frames(50, 0.02f);
    // The tolerance is one frame's step of 0.02 and a little, so the key may reach the pedal a
    // frame late.
    EXPECT_NEAR(pedals->getValue(), 1.0f, 0.021f);
    EXPECT_NEAR(wheel->getValue(), 1.0f, 1e-4f);
    engine::Input::injectKey(engine::Key::W, false);
    engine::Input::injectKey(engine::Key::D, false);
    engine::Input::injectKey(engine::Key::DownArrow, true);
    engine::Input::injectKey(engine::Key::LeftArrow, true);
    frames(1, 0.02f);
    // Not an exact 0, because the pedal may already have taken its first step down in this frame.
    EXPECT_LE(pedals->getValue(), 0.0f) << "the brake key reverses the pedal at once";
    // Two seconds for a travel of one second, so both controls are at their ends and can be
    // compared closely.
    frames(100, 0.02f);
    EXPECT_FLOAT_EQ(pedals->getValue(), -1.0f);
    EXPECT_FLOAT_EQ(wheel->getValue(), -1.0f);
    engine::Input::injectKey(engine::Key::DownArrow, false);
    engine::Input::injectKey(engine::Key::LeftArrow, false);
    // From -1 back to 0 takes one second; 60 frames are 1.2 s.
    frames(60, 0.02f);
    EXPECT_FLOAT_EQ(pedals->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(wheel->getValue(), 0.0f);
}

TEST_F(SteeringInputTest, AControllersTriggersPressThePedalsAndItsStickTurnsTheWheel) {
    engine::GameObject::create("Keys").addComponent<game::KeyboardDriving>();
    engine::Input::injectGamepadAxis(engine::GamepadAxis::RightTrigger, 1.0f);
    engine::Input::injectGamepadAxis(engine::GamepadAxis::LeftX, -1.0f);
    frames(50, 0.02f);
    EXPECT_NEAR(pedals->getValue(), 1.0f, 0.021f);
    EXPECT_NEAR(wheel->getValue(), -1.0f, 1e-4f);
    engine::Input::injectGamepadAxis(engine::GamepadAxis::LeftTrigger, 1.0f);  // the brake wins
    frames(100, 0.02f);
    EXPECT_FLOAT_EQ(pedals->getValue(), -1.0f);
    // An injected axis keeps its value until it is set again, so letting go means injecting 0.
    engine::Input::injectGamepadAxis(engine::GamepadAxis::LeftTrigger, 0.0f);
    engine::Input::injectGamepadAxis(engine::GamepadAxis::RightTrigger, 0.0f);
    engine::Input::injectGamepadAxis(engine::GamepadAxis::LeftX, 0.0f);
    frames(60, 0.02f);
    EXPECT_FLOAT_EQ(pedals->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(wheel->getValue(), 0.0f);
}

class SteeringTypeTest : public SteeringInputTest {
  protected:
    game::CarSteeringManager& manager(const char* stored) {
        if (stored) engine::settings().setString("SteeringType", stored);
        auto& made = engine::GameObject::create("Steering").addComponent<game::CarSteeringManager>();
        made.steeringWheelType = rect->gameObject();
        made.accelerationType = engine::GameObject::create("Tilt");
        return made;
    }
};

TEST_F(SteeringTypeTest, OnlyTheStoredWheelNameSelectsTheWheel) {
    struct Case {
        const char* stored;
        SteeringType expected;
    };
    // The case with nothing stored must come first, since the later ones write a setting that
    // stays for the rest of the loop. "wheel" is no known name and falls to tilt.
    for (const Case& c :
         {Case{nullptr, SteeringType::SteeringWheel}, Case{"SteeringWheel", SteeringType::SteeringWheel},
          Case{"Acceleration", SteeringType::Acceleration}, Case{"wheel", SteeringType::Acceleration}}) {
        game::CarSteeringManager::instance = {};
        game::CarSteeringManager& made = manager(c.stored);
        // The pedals are pressed so that the release on switching can be seen further down.
        pedals->SetValue(1.0f);
        frames(10, 0.02f);
        EXPECT_EQ(made.steeringType, c.expected) << (c.stored ? c.stored : "(none)");
        const bool wheelShown = c.expected == SteeringType::SteeringWheel;
        EXPECT_EQ(made.steeringWheelType->activeSelf(), wheelShown);
        EXPECT_EQ(made.accelerationType->activeSelf(), !wheelShown);
        made.SetSteeringType(SteeringType::SteeringWheel);
        EXPECT_EQ(pedals->getValue(), 0.0f) << "switching the control releases the pedals";
        engine::GameObject::destroy(made.gameObject());
        // The cases share this wheel and a tilt case hides it, so it is shown again for the next
        // one. The frame after it completes the removal of the manager.
        rect->gameObject().setActive(true);
        frames(1, 0.02f);
    }
}

TEST_F(SteeringTypeTest, TiltSteeringIsZeroWhenFlatAndReachesTwoAndAQuarter) {
    game::CarSteeringManager& made = manager("Acceleration");
    frames(1, 0.02f);
    engine::Input::injectAcceleration({0.0f, -1.0f, 0.0f});
    frames(1, 0.02f);
    // Each read moves the smoothed value, so many reads are needed to show that a flat device does
    // not drift.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(made.getSteeringValue(), 0.0f);
    engine::Input::injectAcceleration({3.0f, -1.0f, 0.0f});  // beyond 1 g sideways: normalised
    frames(1, 0.02f);
    const float first = made.getSteeringValue();
    // 4 x 0.02 is 0.08 of the way: the first read gives 0.18, and the second adds 0.08 of the
    // remaining 2.07 to make 0.3456.
    EXPECT_NEAR(first, 2.25f * 0.08f, 1e-4f) << "one read moves 4 x frame time of the way";
    EXPECT_NEAR(made.getSteeringValue(), first + (2.25f - first) * 0.08f, 1e-4f) << "each read smooths again";
    float value = 0.0f;
    // Reads alone bring it to its goal, with no frames between: after 200 reads 0.92 to the power
    // of 200 of the gap is left, which is next to nothing.
    for (int i = 0; i < 200; ++i)
        value = made.getSteeringValue();
    EXPECT_NEAR(value, 2.25f, 1e-3f);
    engine::Input::injectAcceleration({-0.5f, -0.8f, 0.0f});
    frames(1, 0.02f);
    for (int i = 0; i < 200; ++i)
        value = made.getSteeringValue();
    // Half tilt to the left gives half of 2.25, with the sign of the tilt.
    EXPECT_NEAR(value, -1.125f, 1e-3f);
}

TEST_F(SteeringTypeTest, TheWheelValueWithoutAWheelIsZero) {
    game::CarSteeringManager& made = manager("SteeringWheel");
    frames(1, 0.02f);
    // The manager is still set to the wheel when the wheel goes, so reading the value must cope
    // with a missing one.
    engine::GameObject::destroy(rect->gameObject());
    frames(1, 0.02f);
    EXPECT_EQ(made.getSteeringValue(), 0.0f);
}

}  // namespace

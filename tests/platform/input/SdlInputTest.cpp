/*
 * Feeds hand-built SDL events to SdlInput and checks what comes out of Input. The fixture supplies
 * a 1280 by 720 window and records the pointer events that reach the sink. Keys, buttons, pointers
 * and the wheel show up after the next frame starts, so those tests call frames(1) before looking;
 * axes and the accelerometer can be read straight after the event. No window or device is needed,
 * since the events are passed in directly.
 */
#include "platform/input/SdlInput.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/Input.hpp"
#include "support/EngineFixture.hpp"

namespace engine {
namespace {

using testing_support::EngineFixture;

class SdlInputTest : public EngineFixture {
  protected:
    // The size comes through a callback. Its height flips SDL's downward y axis, and both
    // dimensions scale the finger positions, which SDL gives from 0 to 1.
    SdlInput input{[] { return Vec2{1280, 720}; }};
    std::vector<PointerInput> pointers;

    SdlInputTest() {
        // Installed in the constructor, so events are recorded from the first frame a test runs.
        Input::setPointerSink([this](const PointerInput& p) { pointers.push_back(p); });
    }
    void send(SDL_Event event) { input.handle(event); }
};

TEST_F(SdlInputTest, KeysPressAndReleaseAndRepeatsAreIgnored) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.scancode = SDL_SCANCODE_W;
    send(down);
    frames(1);
    EXPECT_TRUE(Input::getKeyDown(Key::W));
    // SDL marks the key-down events it generates while a key is held with a nonzero repeat;
    // passing them on as presses would make a new edge out of a held key.
    SDL_Event repeat = down;
    repeat.key.repeat = 1;
    send(repeat);
    frames(1);
    EXPECT_FALSE(Input::getKeyDown(Key::W));
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    up.key.keysym.scancode = SDL_SCANCODE_W;
    send(up);
    frames(1);
    EXPECT_TRUE(Input::getKeyUp(Key::W));
    struct Case {
        SDL_Scancode code;
        Key key;
    };
    // The same event is reused with another scancode and no key is released in between, so held
    // keys pile up. That is harmless here because getKey asks about one key at a time.
    for (Case c : {Case{SDL_SCANCODE_LSHIFT, Key::LeftShift}, Case{SDL_SCANCODE_SPACE, Key::Space},
                   Case{SDL_SCANCODE_LEFT, Key::LeftArrow}, Case{SDL_SCANCODE_0, Key::Alpha0},
                   Case{SDL_SCANCODE_5, Key::Alpha5}, Case{SDL_SCANCODE_F3, Key::F3}}) {
        down.key.keysym.scancode = c.code;
        send(down);
        frames(1);
        EXPECT_TRUE(Input::getKey(c.key)) << keyName(c.key);
    }
}

TEST_F(SdlInputTest, MouseAndFingersBecomePointersFromTheBottomLeft) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 100;
    press.button.y = 50;
    send(press);
    SDL_Event copy = press;
    // SDL can send a mouse event alongside a touch. Letting it through would press twice for one
    // finger, so the count below stays at 2.
    copy.button.which = SDL_TOUCH_MOUSEID;  // a touch's mouse copy
    send(copy);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    send(finger);
    frames(1);
    ASSERT_EQ(pointers.size(), 2u);
    // The origin moves to the bottom left: 720 - 50 = 670. The finger lands at 0.5 * 1280 = 640
    // and 720 - 0.25 * 720 = 540.
    EXPECT_EQ(pointers[0].position, (Vec2{100, 670}));
    EXPECT_EQ(pointers[0].pointerId, 0);
    EXPECT_EQ(pointers[1].position, (Vec2{640, 540}));
    // Pointer 0 is the mouse, so a finger needs another id to be held and released separately.
    EXPECT_NE(pointers[1].pointerId, 0);
    EXPECT_EQ(pointers[1].phase, PointerPhase::Down);
}

TEST_F(SdlInputTest, ControllersSteerWithTheStickAndPressButtonsAsKeys) {
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    axis.caxis.value = 32767;
    send(axis);
    EXPECT_FLOAT_EQ(Input::gamepadAxis(GamepadAxis::LeftX), 1.0f);
    // 2000 of 32767 is about 0.06 of full travel, which falls in the dead zone and must read as
    // exactly 0.
    axis.caxis.value = 2000;  // a resting stick
    send(axis);
    EXPECT_FLOAT_EQ(Input::gamepadAxis(GamepadAxis::LeftX), 0.0f);
    axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    axis.caxis.value = 32767;
    send(axis);
    EXPECT_FLOAT_EQ(Input::gamepadAxis(GamepadAxis::RightTrigger), 1.0f);

    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    send(button);
    frames(1);
    EXPECT_TRUE(Input::getKeyDown(Key::GamepadA));
}

TEST_F(SdlInputTest, TheAccelerometerReadsInG) {
    SDL_Event sensor{};
    sensor.type = SDL_SENSORUPDATE;
    // SDL reports acceleration in metres per second squared, so dividing by 9.80665 gives 1 g, and
    // -4.903325 gives -0.5 g.
    sensor.sensor.data[0] = 9.80665f;
    sensor.sensor.data[1] = -4.903325f;
    send(sensor);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 1.0f);
    EXPECT_FLOAT_EQ(Input::acceleration().y, -0.5f);
}

TEST_F(SdlInputTest, WheelNotchesAddUpOverAFrameAndLastOneFrame) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.0f;
    send(wheel);
    send(wheel);
    // A flipped event has its sign reversed before it is added, so -0.5 counts as +0.5 and the
    // frame's total is 1 + 1 + 0.5 = 2.5.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling reports the other way round
    wheel.wheel.preciseY = -0.5f;
    send(wheel);
    EXPECT_FLOAT_EQ(Input::scrollDelta(), 0.0f) << "applied at the start of the next frame";
    frames(1);
    EXPECT_FLOAT_EQ(Input::scrollDelta(), 2.5f);
    // With no further wheel events the total falls back to 0, so a notch is not counted again.
    frames(1);
    EXPECT_FLOAT_EQ(Input::scrollDelta(), 0.0f);
}

}  // namespace
}  // namespace engine

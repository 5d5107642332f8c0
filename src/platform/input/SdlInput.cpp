/*
 * Translates SDL events into Input's own keys, pointers, axes and tilt. connect opens the devices
 * already present and registers handle as a listener; from then on handle sorts each event by
 * type, converts its units and injects it. Events without a mapping end up ignored, either here or
 * in Input::injectKey. Positions are scaled by a screen size asked for at each event, so a resize
 * takes effect with the next one.
 */
#include "platform/input/SdlInput.hpp"

#include <SDL.h>

#include <map>

#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/window/PlatformEvents.hpp"

namespace engine {
namespace {

// SDL reports acceleration in metres per second squared while Input expects g, so a reading of
// 9.80665 becomes 1.
constexpr float kStandardGravity = 9.80665f;
// Touches get pointer ids after the mouse's 0.
constexpr int kFirstFingerPointer = 1;

// Works on scancodes, which name a key's position and not the letter printed on it. The range
// cases need the Key enumerators to be consecutive and in SDL's order; inserting one among the
// letters, digits or F keys would shift the mapping.
Key keyOf(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    // SDL_SCANCODE_3 is 2 past SDL_SCANCODE_1 and so gives Alpha3. Zero is in the table below
    // because SDL places it after 9, while Key places Alpha0 before Alpha1.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    static const std::map<SDL_Scancode, Key> others = {
        {SDL_SCANCODE_0, Key::Alpha0},          {SDL_SCANCODE_UP, Key::UpArrow},
        {SDL_SCANCODE_DOWN, Key::DownArrow},    {SDL_SCANCODE_LEFT, Key::LeftArrow},
        {SDL_SCANCODE_RIGHT, Key::RightArrow},  {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_RETURN, Key::Return},     {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_TAB, Key::Tab},           {SDL_SCANCODE_BACKSPACE, Key::Backspace},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift},  {SDL_SCANCODE_RSHIFT, Key::RightShift},
        {SDL_SCANCODE_LCTRL, Key::LeftControl}, {SDL_SCANCODE_RCTRL, Key::RightControl},
        {SDL_SCANCODE_LALT, Key::LeftAlt},      {SDL_SCANCODE_RALT, Key::RightAlt},
        {SDL_SCANCODE_AC_BACK, Key::Escape},  // a phone's back button
    };
    auto it = others.find(code);
    return it == others.end() ? Key::Unknown : it->second;
}

// Buttons not listed, such as the directional pad, become Key::Unknown, which injectKey drops.
Key buttonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return Key::GamepadA;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::GamepadB;
        case SDL_CONTROLLER_BUTTON_X:
            return Key::GamepadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return Key::GamepadY;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return Key::GamepadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return Key::GamepadRightShoulder;
        case SDL_CONTROLLER_BUTTON_START:
            return Key::GamepadStart;
        case SDL_CONTROLLER_BUTTON_BACK:
            return Key::GamepadBack;
        default:
            return Key::Unknown;
    }
}

// Raw values run from -32768 to 32767, so the lowest lands just below -1 and is clamped by
// injectGamepadAxis, which also applies the dead zone. Half deflection, 16384, is 0.5 here and
// about 0.43 once stored.
void injectAxis(Uint8 axis, Sint16 raw) {
    float value = raw / 32767.0f;
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            Input::injectGamepadAxis(GamepadAxis::LeftX, value);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            // SDL counts a stick pushed up as negative.
            Input::injectGamepadAxis(GamepadAxis::LeftY, -value);
            break;  // up is +
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            Input::injectGamepadAxis(GamepadAxis::LeftTrigger, value);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            Input::injectGamepadAxis(GamepadAxis::RightTrigger, value);
            break;
        default:
            break;
    }
}

// The default covers SDL_FINGERMOTION; handle passes Move itself for mouse motion.
PointerPhase phaseOf(Uint32 type) {
    switch (type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
            return PointerPhase::Down;
        case SDL_MOUSEBUTTONUP:
        case SDL_FINGERUP:
            return PointerPhase::Up;
        default:
            return PointerPhase::Move;
    }
}

}  // namespace

SdlInput::SdlInput(std::function<Vec2()> screenSize) : screenSize_(std::move(screenSize)) {}

// The subsystems are started before the devices are counted, as SDL lists none without them.
// Controllers plugged in later arrive through SDL_CONTROLLERDEVICEADDED.
void SdlInput::connect(PlatformEvents& events) {
    // A failure is only a warning, since keyboard, mouse and touch work without these subsystems.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0)
        log::warning(std::string("input: no game controllers or sensors: ") + SDL_GetError());
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        openController(i);
    openAccelerometer();
    // The listener captures this, so the object must stay alive and at the same address for as
    // long as events can call it.
    events.addListener([this](const SDL_Event& event) { handle(event); });
}

// Takes a device index, which SDL may renumber as devices come and go, so it should be used at
// once and not stored.
void SdlInput::openController(int deviceIndex) {
    // Joysticks for which SDL has no controller mapping are skipped.
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex))
        log::info(std::string("input: game controller '") + SDL_GameControllerName(controller) + "'");
}

void SdlInput::openAccelerometer() {
    // Stops at the first accelerometer that opens; one that fails to open passes the turn to the
    // next. With none, Input keeps its default acceleration.
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL && SDL_SensorOpen(i)) return;
}

// Window points to drawn pixels, y flipped so the origin is at the bottom-left.
Vec2 SdlInput::toScreen(unsigned windowId, float x, float y) const {
    Vec2 screen = screenSize_();
    Vec2 scale{1.0f, 1.0f};
    // A window drawn at 2560x1440 pixels but 1280x720 points has a scale of 2, so the point (100,
    // 50) becomes (200, 1440 - 100) = (200, 1340). If the window is gone or has no size, the scale
    // stays 1, which also avoids dividing by zero.
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) scale = {screen.x / w, screen.y / h};
    }
    return {x * scale.x, screen.y - y * scale.y};
}

void SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key sends repeated SDL_KEYDOWN events, which carry no new state.
            if (!event.key.repeat)
                Input::injectKey(keyOf(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches come as finger events; their mouse copies would press twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            // The left mouse button is pointer 0, the same id that scripts use.
            Input::injectPointer(
                {phaseOf(event.type), 0, toScreen(event.button.windowID, event.button.x, event.button.y)});
            break;
        case SDL_MOUSEMOTION:
            // Without this check a finger would show up a second time, as pointer 0.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::injectPointer(
                {PointerPhase::Move, 0, toScreen(event.motion.windowID, event.motion.x, event.motion.y)});
            break;
        case SDL_MOUSEWHEEL:
            // A flipped wheel reports the opposite sign, so it is turned back to keep scrolling up
            // positive. preciseY keeps the fractions of a notch that touchpads and fine wheels
            // send.
            Input::injectScroll(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY
                                                                                : event.wheel.preciseY);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            Vec2 screen = screenSize_();
            // Finger positions are fractions of the window, not points, so toScreen does not
            // apply. On 2560x1440, a touch at (0.25, 0.25) lands at (640, 1080).
            Vec2 at{event.tfinger.x * screen.x, (1.0f - event.tfinger.y) * screen.y};
            // Depends on the finger id alone, so down, motion and up of one touch share a pointer.
            // Finger 0 becomes pointer 1 and finger 3 becomes 4.
            int pointer = kFirstFingerPointer + static_cast<int>(event.tfinger.fingerId % 16);
            Input::injectPointer({phaseOf(event.type), pointer, at});
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For this event, which is a device index, as openController needs; in the other
            // controller events it is an instance id.
            openController(event.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // The event's controller id is not used, so several controllers share one set of axes
            // and the latest value wins.
            injectAxis(event.caxis.axis, event.caxis.value);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            Input::injectKey(buttonOf(event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        // The sensor type is not checked here because openAccelerometer opens nothing but an
        // accelerometer. The first three values are x, y and z.
        case SDL_SENSORUPDATE: {
            const float* data = event.sensor.data;
            Input::injectAcceleration(
                {data[0] / kStandardGravity, data[1] / kStandardGravity, data[2] / kStandardGravity});
            break;
        }
        default:
            break;
    }
}

}  // namespace engine

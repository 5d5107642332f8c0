#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.hpp"

namespace engine {

enum class Key {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    // A game controller's buttons count as keys, so scripts and key bindings reach them the same way.
    GamepadA,
    GamepadB,
    GamepadX,
    GamepadY,
    GamepadLeftShoulder,
    GamepadRightShoulder,
    GamepadStart,
    GamepadBack,
    Count
};

// "Space", "LeftShift", "W", "UpArrow", "Alpha1": the names scripts and logs use.
std::string_view keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);

enum class PointerPhase { Down, Move, Up };

enum class GamepadAxis { LeftX, LeftY, LeftTrigger, RightTrigger, Count };

struct PointerInput {
    PointerPhase phase;
    int pointerId;  // 0: the mouse or the first finger
    Vec2 position;  // screen pixels, origin bottom-left, y up
};

// Keyboard, pointer and tilt input. Every source (the window's events, a game controller, a script,
// a test) injects into the same queue; the frame loop applies the queue at the start of each frame, so
// a key pressed and released within one frame still counts as pressed in that frame.
class Input {
  public:
    static bool getKey(Key key);
    static bool getKeyDown(Key key);
    static bool getKeyUp(Key key);
    // Device acceleration in g, for tilt steering (x: tilt right, y: up, z: towards the screen).
    static Vec3 acceleration();
    static Vec2 pointerPosition();
    static bool pointerHeld(int pointerId = 0);
    // Mouse wheel notches turned this frame: positive away from the player (scroll up).
    static float scrollDelta();
    // Sticks -1..1 (x right, y up), triggers 0..1; 0 within the dead zone or without a controller.
    static float gamepadAxis(GamepadAxis axis);
    // The last frame in which a key, a pointer or a controller was in use (pressed, held or moved), 0
    // before any: how the menus tell that nobody is playing. Tilt does not count: a phone in the hand
    // never keeps still.
    static std::uint64_t lastUseFrame();
    // Input that reaches the game past the queue (a script's click on a UI object) is use all the same.
    static void noteUse();

    static void injectKey(Key key, bool down);
    static void injectPointer(PointerInput event);
    static void injectScroll(float notches);
    static void injectAcceleration(Vec3 acceleration);
    static void injectGamepadAxis(GamepadAxis axis, float value);

    // Pointer events go on to the UI's event system once applied.
    static void setPointerSink(std::function<void(const PointerInput&)> sink);

    // Frame loop side: applies what was injected since the last frame.
    static void beginFrame();
    static void reset();
};

}  // namespace engine

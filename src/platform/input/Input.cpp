/*
 * Turns injected input events into per-frame state that scripts and menus can query. All functions
 * share one static State: the inject calls queue keys, pointer events and wheel notches,
 * beginFrame applies them once a frame, and the getters read the result. Tilt and gamepad axes
 * skip the queue and overwrite their values at once. Nothing here locks, so injecting, beginFrame
 * and reading belong on one thread.
 */
#include "platform/input/Input.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "platform/time/Time.hpp"

namespace engine {
namespace {

// Sizes the per-key arrays and kNames, so Count has to stay the last enumerator of Key.
constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// One change of a key. Order in the queue matters: beginFrame compares each entry with the state
// the entries before it left.
struct QueuedKey {
    Key key;
    bool down;
};

// held and pointersHeld carry over from frame to frame, while pressed, released and scroll
// describe one frame and are rebuilt by beginFrame.
struct State {
    std::array<bool, kKeyCount> held{};
    std::array<bool, kKeyCount> pressed{};
    std::array<bool, kKeyCount> released{};
    std::vector<QueuedKey> keyQueue;
    std::vector<PointerInput> pointerQueue;
    // An id gets an entry with its first Down or Up and keeps it as false after an Up, so a
    // missing entry and false both mean not held.
    std::map<int, bool> pointersHeld;
    Vec2 pointer;
    float scrollQueued = 0.0f;
    float scroll = 0.0f;
    Vec3 acceleration{0.0f, -1.0f, 0.0f};
    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes{};
    std::function<void(const PointerInput&)> pointerSink;
    std::uint64_t lastUseFrame = 0;
};

// A function-local static is built on first use, so a caller that runs during static
// initialisation still finds a constructed State.
State& state() {
    static State instance;
    return instance;
}

// Reads the queues as well as the held state, because a key that goes down and up within one frame
// is held neither before nor after it. The axis test can compare with exactly 0 since
// injectGamepadAxis stores 0 for the whole dead zone. Wheel and tilt are not looked at.
bool inUse(const State& s) {
    const auto down = [](bool held) { return held; };
    const auto pointerDown = [](const auto& pointer) { return pointer.second; };
    const auto off = [](float axis) { return axis != 0.0f; };
    return !s.keyQueue.empty() || !s.pointerQueue.empty() || std::ranges::any_of(s.held, down) ||
           std::ranges::any_of(s.pointersHeld, pointerDown) || std::ranges::any_of(s.axes, off);
}

std::size_t index(Key key) {
    return static_cast<std::size_t>(key);
}

// Indexed by Key, so the order must match the enum exactly. A new key needs its name at the same
// position: a missing one shifts the names after it and leaves an empty string at the end.
constexpr std::array<std::string_view, kKeyCount> kNames = {"Unknown",
                                                            "A",
                                                            "B",
                                                            "C",
                                                            "D",
                                                            "E",
                                                            "F",
                                                            "G",
                                                            "H",
                                                            "I",
                                                            "J",
                                                            "K",
                                                            "L",
                                                            "M",
                                                            "N",
                                                            "O",
                                                            "P",
                                                            "Q",
                                                            "R",
                                                            "S",
                                                            "T",
                                                            "U",
                                                            "V",
                                                            "W",
                                                            "X",
                                                            "Y",
                                                            "Z",
                                                            "Alpha0",
                                                            "Alpha1",
                                                            "Alpha2",
                                                            "Alpha3",
                                                            "Alpha4",
                                                            "Alpha5",
                                                            "Alpha6",
                                                            "Alpha7",
                                                            "Alpha8",
                                                            "Alpha9",
                                                            "UpArrow",
                                                            "DownArrow",
                                                            "LeftArrow",
                                                            "RightArrow",
                                                            "Space",
                                                            "Return",
                                                            "Escape",
                                                            "Tab",
                                                            "Backspace",
                                                            "LeftShift",
                                                            "RightShift",
                                                            "LeftControl",
                                                            "RightControl",
                                                            "LeftAlt",
                                                            "RightAlt",
                                                            "F1",
                                                            "F2",
                                                            "F3",
                                                            "F4",
                                                            "F5",
                                                            "F6",
                                                            "F7",
                                                            "F8",
                                                            "F9",
                                                            "F10",
                                                            "F11",
                                                            "F12",
                                                            "GamepadA",
                                                            "GamepadB",
                                                            "GamepadX",
                                                            "GamepadY",
                                                            "GamepadLeftShoulder",
                                                            "GamepadRightShoulder",
                                                            "GamepadStart",
                                                            "GamepadBack"};

}  // namespace

std::string_view keyName(Key key) {
    return key < Key::Count ? kNames[index(key)] : "Unknown";
}

// Starts at 1 so that "Unknown" is not accepted as a key name. The match is exact and
// case-sensitive: "Space" is found, "space" is not.
std::optional<Key> keyFromName(std::string_view name) {
    for (std::size_t i = 1; i < kKeyCount; ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

bool Input::getKey(Key key) {
    return key < Key::Count && state().held[index(key)];
}
// True for the one frame in which the key went down. After a press and release within a single
// frame, getKeyDown and getKeyUp are both true while getKey is false.
bool Input::getKeyDown(Key key) {
    return key < Key::Count && state().pressed[index(key)];
}
bool Input::getKeyUp(Key key) {
    return key < Key::Count && state().released[index(key)];
}
Vec3 Input::acceleration() {
    return state().acceleration;
}
// One position serves all pointer ids, so with two fingers down it is that of whichever event was
// applied last.
Vec2 Input::pointerPosition() {
    return state().pointer;
}

bool Input::pointerHeld(int pointerId) {
    // Looks up with find, since operator[] would add an entry for each id asked about.
    auto it = state().pointersHeld.find(pointerId);
    return it != state().pointersHeld.end() && it->second;
}

// Callers may pass Key::Unknown for a key they have no mapping for; it is dropped here. The range
// check also keeps beginFrame's array indexing in bounds.
void Input::injectKey(Key key, bool down) {
    if (key == Key::Unknown || key >= Key::Count) return;
    state().keyQueue.push_back({key, down});
}

float Input::scrollDelta() {
    return state().scroll;
}

// Adds up, as several wheel events can arrive in one frame: 1 and then 0.5 read as 1.5 after the
// next beginFrame.
void Input::injectScroll(float notches) {
    state().scrollQueued += notches;
}

void Input::injectPointer(PointerInput event) {
    state().pointerQueue.push_back(event);
}
void Input::injectAcceleration(Vec3 acceleration) {
    state().acceleration = acceleration;
}

float Input::gamepadAxis(GamepadAxis axis) {
    return axis < GamepadAxis::Count ? state().axes[static_cast<std::size_t>(axis)] : 0.0f;
}

// Takes effect at once and stands until the next value for the same axis. NaN has to be refused:
// it would pass through the clamp and, being unequal to 0, make inUse report use in every frame.
void Input::injectGamepadAxis(GamepadAxis axis, float value) {
    if (axis >= GamepadAxis::Count || !std::isfinite(value)) return;
    // A resting stick never reads exactly 0; a small dead zone keeps the car from creeping.
    constexpr float kDeadZone = 0.12f;
    bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    float clamped = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
    // Stretches what lies beyond the dead zone back to 0..1, so the value grows from 0 at its edge
    // instead of jumping to 0.12. An input of 0.56 gives (0.56 - 0.12) / 0.88 = 0.5, and full
    // deflection still gives 1.
    float magnitude =
        std::fabs(clamped) < kDeadZone ? 0.0f : (std::fabs(clamped) - kDeadZone) / (1.0f - kDeadZone);
    // The magnitude has lost its sign; -0.56 comes out as -0.5.
    state().axes[static_cast<std::size_t>(axis)] = std::copysign(magnitude, clamped);
}
// Replaces the previous sink. An empty function turns forwarding off, as beginFrame tests it
// before the call.
void Input::setPointerSink(std::function<void(const PointerInput&)> sink) {
    state().pointerSink = std::move(sink);
}

std::uint64_t Input::lastUseFrame() {
    return state().lastUseFrame;
}

void Input::noteUse() {
    state().lastUseFrame = Time::frameCount();
}

// Has to run before the frame's readers. Events injected after it wait for the next call.
void Input::beginFrame() {
    State& s = state();
    // Comes first because the queues that inUse examines are emptied below.
    if (inUse(s)) s.lastUseFrame = Time::frameCount();
    s.pressed.fill(false);
    s.released.fill(false);
    for (const QueuedKey& queued : s.keyQueue) {
        bool& held = s.held[index(queued.key)];
        // Only a real change counts as an edge, so a second down for a held key sets nothing. Down
        // then up from rest sets pressed, then released, and ends with held false.
        if (queued.down && !held) s.pressed[index(queued.key)] = true;
        if (!queued.down && held) s.released[index(queued.key)] = true;
        held = queued.down;
    }
    s.keyQueue.clear();
    // Takes the sum and clears it in one step, so a frame without wheel events reads 0.
    s.scroll = std::exchange(s.scrollQueued, 0.0f);
    // The sink may inject further events (a click handler that opens a dialog); those wait a frame.
    std::vector<PointerInput> pointers;
    // Looping over the queue itself would break once the sink appended to it, as push_back may
    // reallocate.
    pointers.swap(s.pointerQueue);
    for (const PointerInput& event : pointers) {
        // Position and held state are updated before the sink runs, so a handler that asks Input
        // sees the state of the event it is handling.
        s.pointer = event.position;
        // A mouse moves without a button held as well.
        if (event.phase != PointerPhase::Move)
            s.pointersHeld[event.pointerId] = event.phase == PointerPhase::Down;
        if (s.pointerSink) s.pointerSink(event);
    }
}

// Drops the pointer sink and the last use frame along with the key and pointer state, so a sink
// must be set again afterwards.
void Input::reset() {
    state() = State{};
}

}  // namespace engine

#include "hud/KeyboardDriving.hpp"

#include "hud/Pedals.hpp"
#include "hud/WheelSteering.hpp"
#include "platform/input/Input.hpp"

namespace game {
namespace {

using engine::Input;
using engine::Key;

bool held(Key a, Key b) {
    return Input::getKey(a) || Input::getKey(b);
}

// Brake wins when both pedals are held.
float pedalFromKeys() {
    if (held(Key::S, Key::DownArrow)) return -1.0f;
    return held(Key::W, Key::UpArrow) ? 1.0f : 0.0f;
}

float turnFromKeys() {
    return (held(Key::D, Key::RightArrow) ? 1.0f : 0.0f) - (held(Key::A, Key::LeftArrow) ? 1.0f : 0.0f);
}

}  // namespace

void KeyboardDriving::update() {
    const float pedal = pedalFromKeys();
    if (pedal != pedalKeys_ && Pedals::instance) Pedals::instance->SetValue(pedal);
    pedalKeys_ = pedal;
    if (WheelSteering::instance) WheelSteering::instance->setKeyTurn(turnFromKeys());
}

}  // namespace game

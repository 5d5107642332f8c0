#include "hud/KeyboardDriving.hpp"

#include "hud/CarSteeringManager.hpp"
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

// Brake wins when both pedals are held. Without keys a controller's triggers press the pedals.
float pedalFromKeys() {
    if (held(Key::S, Key::DownArrow)) return -1.0f;
    if (held(Key::W, Key::UpArrow)) return 1.0f;
    float brake = Input::gamepadAxis(engine::GamepadAxis::LeftTrigger);
    return brake > 0.0f ? -brake : Input::gamepadAxis(engine::GamepadAxis::RightTrigger);
}

// Without keys a controller's left stick turns the wheel.
float turnFromKeys() {
    float keys = (held(Key::D, Key::RightArrow) ? 1.0f : 0.0f) - (held(Key::A, Key::LeftArrow) ? 1.0f : 0.0f);
    return keys != 0.0f ? keys : Input::gamepadAxis(engine::GamepadAxis::LeftX);
}

}  // namespace

void KeyboardDriving::update() {
    const float pedal = pedalFromKeys();
    if (pedal != pedalKeys_ && Pedals::instance) Pedals::instance->SetValue(pedal);
    pedalKeys_ = pedal;
    const float turn = turnFromKeys();
    if (WheelSteering::instance) WheelSteering::instance->setKeyTurn(turn);
    if (CarSteeringManager::instance) CarSteeringManager::instance->setKeyTurn(turn);
}

}  // namespace game

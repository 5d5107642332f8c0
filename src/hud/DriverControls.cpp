/*
 * Samples the HUD and the keys into a fresh DriverInput on each call; without a pedals instance
 * the two pedal fields keep their defaults, and without a steering manager the steering is 0.
 */
#include "hud/DriverControls.hpp"

#include "hud/CarSteeringManager.hpp"
#include "hud/Pedals.hpp"
#include "platform/input/Input.hpp"

namespace game {
namespace {

using engine::Input;
using engine::Key;

float steeringValue() {
    return CarSteeringManager::instance ? CarSteeringManager::instance->getSteeringValue() : 0.0f;
}

}  // namespace

DriverInput readDriverControls(bool handBrakeButton) {
    DriverInput input;
    if (const Pedals* pedals = Pedals::instance.get()) {
        input.pedal = pedals->getValue();
        input.pedalAudio = pedals->getAudioValue();
    }
    input.steering = steeringValue();
    input.steeringWheel = steeringValue();
    input.handBrake = handBrakeButton || Input::getKey(Key::Space) || Input::getKey(Key::GamepadA);
    // Shifts react to the frame a key goes down, so a held key gives one shift, while the hand
    // brake above lasts as long as it is held.
    input.shiftUp = Input::getKeyDown(Key::LeftShift) || Input::getKeyDown(Key::GamepadRightShoulder);
    input.shiftDown = Input::getKeyDown(Key::LeftControl) || Input::getKeyDown(Key::GamepadLeftShoulder);
    return input;
}

}  // namespace game

/*
 * SetValue only stores a target; update does the gliding in scaled time, so both values hold still
 * while the time scale is 0.
 */
#include "hud/Pedals.hpp"

#include "platform/math/Mathf.hpp"
#include "platform/scene/Singleton.hpp"
#include "platform/time/Time.hpp"

namespace game {

void Pedals::awake() {
    engine::registerSingleton(instance, *this);
}

void Pedals::SetValue(float value) {
    targetValue = value;
    // From 0.6, a target of -1 restarts at 0, while a target of 0 glides down.
    const bool reverses = (value > 0.0f && currentValue < 0.0f) || (currentValue > 0.0f && value < 0.0f);
    if (reverses) currentValue = 0.0f;
}

void Pedals::update() {
    const float step = engine::Time::deltaTime();
    currentValue = engine::moveTowards(currentValue, targetValue, step);
    audioValue = engine::moveTowards(audioValue, targetAudioValue, step);
}

}  // namespace game

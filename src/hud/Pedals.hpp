#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace game {

// The throttle and brake pedals as one value: positive throttle, negative brake. The value glides
// towards the pressed pedal at one unit a second and drops to 0 at once when the direction reverses.
class Pedals : public engine::Component {
  public:
    static inline engine::Ref<Pedals> instance;

    void awake() override;
    void update() override;

    void SetValue(float value);
    float getValue() const { return currentValue; }
    // The value of the pedal being pressed now (0 when none), before the glide.
    float getTargetValue() const { return targetValue; }
    float getAudioValue() const { return audioValue; }
    void setAudioValue(float value) { targetAudioValue = value; }

  private:
    float targetValue = 0.0f;
    float currentValue = 0.0f;
    float audioValue = 0.0f;
    float targetAudioValue = 0.0f;
};

}  // namespace game

#pragma once

#include <string>

#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

namespace game {

// One stat bar of the garage: the front slider shows the car's figure, the one behind it the figure
// with the top upgrade. Both glide towards their targets every frame.
class FeatureBar : public engine::Component {
  public:
    // Glide speed: the share of the remaining way covered per second of frame time.
    static constexpr float kGlideSpeed = 10.0f;

    float startValue = 0.0f;  // scene data that nothing reads
    float minValue = 0.0f;
    float maxValue = 1.0f;
    engine::Ref<engine::Slider> active;
    engine::Ref<engine::Slider> increase;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> value;

    // A value that is not a number keeps the old target (and logs), so a broken figure cannot stall
    // the bar at NaN.
    void setActiveValue(float target);
    void setIncreaseValue(float target);
    void setValueText(std::string text);
    void setTitle(std::string text);
    void setMinValue(float limit);
    void setMaxValue(float limit);

    float activeTarget() const { return activeValueLerp; }
    float increaseTarget() const { return increaseValueLerp; }

    void update() override;
    void references(engine::ReferenceVisitor& visit) override { visit(active, increase, title, value); }

  private:
    bool usable(float number, const char* what) const;
    void glide(engine::Slider* slider, float target, float factor) const;

    float activeValueLerp = 0.0f;
    float increaseValueLerp = 0.0f;
};

}  // namespace game

/*
 * Moves two sliders smoothly towards their targets. The setters store targets and limits, and
 * update brings both sliders closer each frame. Figures that are not finite are refused before
 * they are stored.
 */
#include "garage/FeatureBar.hpp"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/Time.hpp"

namespace game {

bool FeatureBar::usable(float number, const char* what) const {
    // Infinities are refused as well as NaN.
    if (std::isfinite(number)) return true;
    engine::log::warning("FeatureBar '" + gameObject().name() + "': " + what + " is not a number; ignored");
    return false;
}

void FeatureBar::setActiveValue(float target) {
    if (usable(target, "the active value")) activeValueLerp = target;
}

void FeatureBar::setIncreaseValue(float target) {
    if (usable(target, "the increase value")) increaseValueLerp = target;
}

void FeatureBar::setValueText(std::string text) {
    if (value) value->setText(std::move(text));
}

void FeatureBar::setTitle(std::string text) {
    if (title) title->setText(std::move(text));
}

void FeatureBar::setMinValue(float limit) {
    if (!usable(limit, "the minimum")) return;
    minValue = limit;
    // The limit goes to both sliders, so their lengths stay comparable; glide clamps to the stored
    // copy.
    for (engine::Slider* slider : {active.get(), increase.get()})
        if (slider) slider->setMinValue(limit);
}

void FeatureBar::setMaxValue(float limit) {
    if (!usable(limit, "the maximum")) return;
    maxValue = limit;
    for (engine::Slider* slider : {active.get(), increase.get()})
        if (slider) slider->setMaxValue(limit);
}

void FeatureBar::update() {
    // The cap prevents overshooting after a slow frame: 0.02 s gives a factor of 0.2, while 0.25 s
    // would give 2.5 and is cut to 1, landing on the target.
    const float factor = std::min(engine::Time::deltaTime() * kGlideSpeed, 1.0f);
    glide(active.get(), activeValueLerp, factor);
    glide(increase.get(), increaseValueLerp, factor);
}

void FeatureBar::glide(engine::Slider* slider, float target, float factor) const {
    if (!slider) return;
    // A bar whose limits came in crossed still gets a range to clamp to.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    // The stored target may lie outside the limits; the slider then stops at the nearer end.
    slider->setValue(engine::clamp(engine::lerp(slider->value(), target, factor), low, high));
}

}  // namespace game

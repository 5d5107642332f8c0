/*
 * Turns a car's performance figures into targets and captions for four stat bars. On waking the
 * component registers itself as the shared instance and gives each bar its full scale. setValues
 * then reads the current and the top figure of each stat from CarProperties and passes them on
 * through fill, which skips a bar that is not set. Only targets are set here; the sliders move in
 * FeatureBar's own update.
 */
#include "garage/CarFeaturesManager.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/Constants.hpp"
#include "garage/Car.hpp"
#include "garage/CarProperties.hpp"
#include "localisation/LanguageManager.hpp"
#include "localisation/TextFormat.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Singleton.hpp"

namespace game {
namespace {

// A broken figure shows as 0 rather than as a garbage number; the bound keeps the cast to a whole
// number defined.
double finiteOrZero(double number) {
    // The finite test has to come first: clamp hands NaN back unchanged, and only numbers within
    // its bounds are fit for the cast.
    return std::isfinite(number) ? std::clamp(number, -1e15, 1e15) : 0.0;
}

}  // namespace

void CarFeaturesManager::awake() {
    // An instance that is refused as the singleton stops here and leaves the scales of its bars
    // alone.
    if (!engine::registerSingleton(instance, *this)) return;
    if (maxSpeedBar) maxSpeedBar->setMaxValue(static_cast<float>(Constants::MAX_SPEED));
    if (handlingBar) handlingBar->setMaxValue(Constants::HANDLING::MAX);
    if (brakeForceBar) brakeForceBar->setMaxValue(static_cast<float>(Constants::BRAKE_FORCE::MAX));
    if (accelerationBar) accelerationBar->setMaxValue(Constants::MAX_ACCELERATION);
}

void CarFeaturesManager::onDestroy() {
    // Only the registered instance clears the pointer, so destroying a refused duplicate does not
    // unregister the one in use.
    if (instance.get() == this) instance = {};
}

void CarFeaturesManager::setValues(const Car& car) {
    if (const CarProperties* properties = car.properties()) {
        setValues(*properties);
        return;
    }
    engine::log::warning("CarFeaturesManager: the car has no car properties; the bars stay as they are");
}

void CarFeaturesManager::setValues(const CarProperties& properties) {
    // Each figure is read once: a missing item logs on every read.
    const float speed = properties.maxSpeed();
    // Speed is captioned with the figure itself; the other three show a share of their full scale.
    fill(maxSpeedBar.get(), speed, properties.maxSpeedLast(), speedText(speed));
    const float grip = properties.handling();
    fill(handlingBar.get(), grip, properties.handlingLast(), percentText(grip, Constants::HANDLING::MAX));
    const float brake = properties.brakeForce();
    fill(brakeForceBar.get(), brake, properties.brakeForceLast(),
         percentText(brake, static_cast<float>(Constants::BRAKE_FORCE::MAX)));
    const float acceleration = properties.acceleration();
    fill(accelerationBar.get(), acceleration, properties.accelerationLast(),
         percentText(acceleration, Constants::MAX_ACCELERATION));
}

void CarFeaturesManager::fill(FeatureBar* bar, float figure, float top, std::string text) {
    if (!bar) return;
    bar->setActiveValue(figure);
    bar->setIncreaseValue(top);
    bar->setValueText(std::move(text));
}

std::string CarFeaturesManager::speedText(float maxSpeed) {
    LanguageManager* language = LanguageManager::instance();
    if (!language) return {};
    const auto whole = static_cast<std::int64_t>(std::trunc(finiteOrZero(maxSpeed)));
    return language->GetKeyValueWithFormat("KMH_WITH_VALUE", TextTransform::Default, {whole});
}

std::string CarFeaturesManager::percentText(float figure, float fullScale) {
    LanguageManager* language = LanguageManager::instance();
    if (!language) return {};
    // A full scale of 0 gives 0 instead of a division by zero. The share is not capped: 8000 of
    // 7000 is 114.29, so the caption can pass 100.
    const double share =
        fullScale != 0.0f ? finiteOrZero(static_cast<double>(figure) / fullScale * 100.0) : 0.0;
    return language->GetKeyValueWithFormat("PERCENT_WITH_VALUE", TextTransform::Default,
                                           {formatNumber(share, "00")});
}

}  // namespace game

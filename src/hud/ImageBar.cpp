/*
 * Moves an image's fill towards a target with one routine that runs on the component given to
 * Start. SetValue changes the target and starts the routine only if none is running; showAtOnce
 * stops it and writes the fill directly. Start must come first, since it also reads the full fill
 * that limits both.
 */
#include "hud/ImageBar.hpp"

#include <algorithm>

#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/RoutineScheduler.hpp"
#include "platform/time/Time.hpp"

namespace game {

void ImageBar::Start(engine::Component& behaviour) {
    behaviour_ = engine::Ref<engine::Component>(behaviour);
    if (bar) maxValue = bar->fillAmount();
}

engine::GameObject* ImageBar::shownObject() const {
    if (track) return &track->gameObject();
    return bar ? &bar->gameObject() : nullptr;
}

void ImageBar::SetActive(bool value) {
    if (engine::GameObject* shown = shownObject()) shown->setActive(value);
}

bool ImageBar::Activated() const {
    engine::log::info("Activated");
    const engine::GameObject* shown = shownObject();
    return shown && shown->activeSelf();
}

float ImageBar::getValue() const {
    // An empty or missing bar would divide by zero, so it reads as 0.
    return bar && maxValue > 0.0f ? bar->fillAmount() / maxValue : 0.0f;
}

void ImageBar::SetValue(float value) {
    if (!behaviour_) return;  // Start has not run
    target_ = value;
    // The running glide reads target_ afresh each frame, so changing it is enough to redirect it.
    if (enumerator_ && engine::RoutineScheduler::current().isRunning(enumerator_)) return;
    enumerator_ = {};
    enumerator_ = behaviour_->startRoutine(glide());
}

void ImageBar::showAtOnce(float value) {
    if (enumerator_ && behaviour_) behaviour_->stopRoutine(enumerator_);
    enumerator_ = {};
    target_ = value;
    if (bar) bar->setFillAmount(std::clamp(value, 0.0f, maxValue));
}

engine::Routine ImageBar::glide() {
    while (engine::Image* image = bar.get()) {
        // Exact comparison works because moveTowards lands on the target itself once the remaining
        // gap is smaller than a step.
        if (image->fillAmount() == target_) {
            enumerator_ = {};
            co_return;
        }
        // The speed is in fill units: going from 1.0 to 0.5 takes 2.5 seconds. It uses scaled
        // time, so a time scale of 0 holds the bar still.
        float next = engine::moveTowards(image->fillAmount(), target_, 0.2f * engine::Time::deltaTime());
        image->setFillAmount(std::clamp(next, 0.0f, maxValue));
        co_await engine::nextFrame();
    }
}

}  // namespace game

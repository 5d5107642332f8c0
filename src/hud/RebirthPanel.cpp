/*
 * Runs the offer as a small state machine over two members: process is the caller still owed an
 * answer, showNumerator the countdown that can still be accepted. Show sets both. Running out
 * clears both and answers false; accepting clears only the countdown, and process stays until the
 * advert's answer arrives through the static RewardedReward. Both ways end in answer, after the
 * time scale is back at 1.
 */
#include "hud/RebirthPanel.hpp"

#include "core/Constants.hpp"
#include "localisation/TextFormat.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/scene/Singleton.hpp"
#include "platform/services/Adverts.hpp"
#include "platform/services/Services.hpp"
#include "platform/time/Time.hpp"
#include "services/SoundManager.hpp"

namespace game {
namespace {

void muteEffects(bool mute) {
    if (SoundManager* sounds = SoundManager::instance.get(); sounds && sounds->sfxSource)
        sounds->sfxSource->setMute(mute);
}

}  // namespace

void RebirthPanel::awake() {
    engine::registerSingleton(instance, *this);
}

void RebirthPanel::start() {
    if (panel) animator = panel->getComponent<engine::Animator>();
    if (RebirthButton) {
        engine::Ref<RebirthPanel> self(*this);
        RebirthButton->onClick.addListener([self] {
            if (self) self->accept();
        });
    }
    pulse(false);
    if (CarMovement::playerCar) attach(*CarMovement::playerCar);
}

void RebirthPanel::onDestroy() {
    // Only the registered instance clears the reference, so destroying a duplicate leaves the real
    // one in place.
    if (instance.get() == this) instance.reset();
}

void RebirthPanel::attach(CarMovement& car) {
    engine::Ref<RebirthPanel> self(*this);
    car.hooks.RebirthShow = [self](const std::string& title, ChangeProcess offered) {
        if (self) self->Show(title, std::move(offered));
    };
}

void RebirthPanel::Show(const std::string& title, ChangeProcess offered) {
    if (process) return;
    if (showNumerator) stopRoutine(showNumerator);
    process = std::move(offered);
    showNumerator = startRoutine(_Show(title));
}

void RebirthPanel::RewardedReward(bool reward) {
    // An answer that comes when no offer is pending is dropped, and time is left alone.
    if (instance && instance->process) instance->startRoutine(instance->RewardedProcess(reward));
}

engine::Routine RebirthPanel::_Show(std::string title) {
    secondsLeft_ = Constants::REBIRTH_TIME;
    if (counter) {
        counter->setMaxValue(secondsLeft_);
        counter->setValue(secondsLeft_);
    }
    setCounter();
    if (titleText) titleText->setText(title);
    muteEffects(true);
    if (CarMovement::playerCar) CarMovement::playerCar->carSounds.Mute();
    // The sounds are muted first, then a few frames still run before the freeze. From here on the
    // routine must count real time, or it would never resume.
    co_await engine::waitForSecondsRealtime(kStopDelay);
    engine::Time::setTimeScale(0.0f);
    if (panel) panel->setActive(true);
    // The countdown starts only after the opening animation, so that does not eat into the
    // player's seconds.
    co_await engine::waitForSecondsRealtime(animationLength());
    pulse(true);
    while (secondsLeft_ > 0.0f) {
        secondsLeft_ = engine::moveTowards(secondsLeft_, 0.0f, engine::Time::unscaledDeltaTime());
        if (counter) counter->setValue(secondsLeft_);
        setCounter();
        co_await engine::nextFrame();
    }
    pulse(false);
    if (animator) animator->setTrigger("Hide");
    co_await engine::waitForSecondsRealtime(animationLength());
    closePanel();
    engine::Time::setTimeScale(1.0f);
    // Cleared before answering: if the caller opens a new offer from its callback, Show must not
    // find this finishing routine and stop it.
    showNumerator = {};
    answer(false);
}

void RebirthPanel::accept() {
    // The second test ignores another press after accepting, when process is still set but the
    // countdown is gone, so one offer asks for one advert.
    if (!process || !showNumerator) return;
    engine::adverts().showRewardedVideo(&RewardedReward);
    // Without this the countdown would run on behind the advert, restart time and answer false.
    stopRoutine(showNumerator);
    showNumerator = {};
    startRoutine(_Hide());
}

// Time stays stopped: the drive waits for the advert's answer.
engine::Routine RebirthPanel::_Hide() {
    pulse(false);
    if (animator) animator->setTrigger("Hide");
    closePanel();
    co_await engine::nextFrame();
}

// The advert may answer while it is still in front; the drive goes on once the game is back.
engine::Routine RebirthPanel::RewardedProcess(bool reward) {
    while (!engine::Engine::current().hasFocus())
        co_await engine::nextFrame();
    engine::Time::setTimeScale(1.0f);
    answer(reward);
}

void RebirthPanel::answer(bool result) {
    // The callback is moved out and process emptied before the call, so the caller is answered
    // once and may call Show again from inside it. The explicit null is needed because a
    // moved-from std::function has no specified state.
    ChangeProcess answered = std::move(process);
    process = nullptr;
    if (answered) answered(result);
}

void RebirthPanel::setCounter() {
    // Halves round to the even number: 4.5 shows as 4, 5.5 as 6.
    if (counterText) counterText->setText(formatNumber(engine::roundHalfEven(secondsLeft_), "0"));
}

void RebirthPanel::pulse(bool on) {
    if (!RebirthButton) return;
    if (auto* buttonAnimator = RebirthButton->getComponent<engine::Animator>())
        buttonAnimator->setEnabled(on);
}

// The panel goes and the sounds come back: the effects and the engine of the camera in use.
void RebirthPanel::closePanel() {
    if (panel) panel->setActive(false);
    muteEffects(false);
    CarMovement* car = CarMovement::playerCar.get();
    if (car)
        car->carSounds.ChangeSound(car->hooks.activeCamera ? car->hooks.activeCamera()
                                                           : CamLocation::Exterior);
}

float RebirthPanel::animationLength() const {
    return animator && animator->isActiveAndEnabled() ? animator->currentStateLength() : 0.0f;
}

}  // namespace game

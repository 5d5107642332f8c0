// The task's clock: the countdown with its one continuation, the slow stop before a result, and what
// the tasks share as they check their markers, fill the score bar and pay.
#include <limits>
#include <string>
#include <utility>

#include "core/Constants.hpp"
#include "hud/MinimapBarManager.hpp"
#include "hud/RebirthPanel.hpp"
#include "levels/Level.hpp"
#include "localisation/LanguageManager.hpp"
#include "modes/GameManager.hpp"
#include "modes/ModeSupport.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/services/Adverts.hpp"
#include "platform/services/Services.hpp"
#include "platform/time/Time.hpp"
#include "services/DialogPanel.hpp"
#include "services/SoundManager.hpp"
#include "vehicle/CarMovement.hpp"

namespace game {
namespace {

// Skipped quietly when there is no sound manager, so a failure still goes ahead without its sound.
void playFailed() {
    if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlayFailed();
}

// Without a language manager the title is empty; the failure still runs, just with no reason text.
std::string timeOverTitle() {
    LanguageManager* language = LanguageManager::instance();
    return language ? language->GetKeyValue("TIME_OVER", TextTransform::UpperCase) : std::string();
}

// Shows the same constant that continueCountdown passes to TimeCounter, so the time offered is the
// time given.
std::string addTimeTitle() {
    LanguageManager* language = LanguageManager::instance();
    return language ? language->GetKeyValueWithFormat("ADD_TIME", TextTransform::Default,
                                                      {Constants::REBIRTH_TIME_REWARD})
                    : std::string();
}

}  // namespace

// The parameters are taken by value because the routine goes on over many frames, after the
// caller's own variables may be gone. A value of 0 or less skips the loop and goes straight to
// timeOver.
engine::Routine GameManager::TimeCounter(float value, std::string mode, engine::SpriteHandle ico) {
    const float full = value;
    levelModeStr = mode;
    levelModeIco = ico;
    float left = value;
    while (left > 0.0f) {
        // Scaled time, so the countdown stands still while the time scale is 0. The last step may
        // take left below 0; showTimeLeft clamps it.
        left -= engine::Time::deltaTime();
        showTimeLeft(left, full);
        co_await engine::nextFrame();
    }
    timeOver(mode, ico);
}

void GameManager::showTimeLeft(float left, float full) {
    // With 15 of 60 seconds left the share is 0.25: the image is filled to 0.125, as its full mark
    // is half a fill, and the bar to a quarter of its maxValue. A full of 0 or less gives 0
    // instead of a division by it.
    const float share = full > 0.0f ? engine::clamp01(left / full) : 0.0f;
    if (timeImage) timeImage->setFillAmount(share * 0.5f);
    if (MinimapBarManager* bars = MinimapBarManager::instance.get())
        bars->time.SetValue(share * bars->time.maxValue);
}

void GameManager::timeOver(const std::string& mode, engine::SpriteHandle ico) {
    RebirthPanel* rebirth = RebirthPanel::instance.get();
    // The continuation is offered only when it has not been used, there is a panel to ask with and
    // a rewarded video is ready. Otherwise the task fails right away.
    if (rewardUsed || !rebirth || !engine::adverts().isRewardedVideoReady()) {
        failWith(timeOverTitle(), mode, std::move(ico));
        return;
    }
    const engine::Ref<GameManager> self(*this);
    // The answer comes through a callback, so the manager is held by a Ref that is tested before
    // use, and mode and icon are captured by value.
    rebirth->Show(addTimeTitle(), [self, mode, ico](bool completed) {
        if (self) self->continueCountdown(completed, mode, ico);
    });
    // This countdown ends here; an earned continuation starts a new one.
    _timeNumerator = {};
}

void GameManager::continueCountdown(bool completed, const std::string& mode, engine::SpriteHandle ico) {
    engine::log::info(std::string("Completed: ") + (completed ? "True" : "False"));
    if (completed) {
        // Set before the new countdown starts, so when that one runs out timeOver goes straight to
        // failWith. The reward also becomes the new full, so the gauge starts again from its full
        // mark.
        rewardUsed = true;
        _timeNumerator = startRoutine(TimeCounter(Constants::REBIRTH_TIME_REWARD, mode, std::move(ico)));
        return;
    }
    // With the time scale already at 0, FinishNumerator has nothing left to slow down and goes on
    // to the result without the gradual stop.
    engine::Time::setTimeScale(0.0f);
    failWith(timeOverTitle(), mode, std::move(ico));
}

// The sound plays at once, but the failed result is handed to FinishNumerator as its last step and
// appears only when time has stopped.
void GameManager::failWith(std::string reason, std::string mode, engine::SpriteHandle ico) {
    playFailed();
    const engine::Ref<GameManager> self(*this);
    startRoutine(FinishNumerator([self, reason = std::move(reason), mode = std::move(mode), ico] {
        if (self) self->levelFailed.Init(reason, mode, ico);
    }));
}

engine::Routine GameManager::FinishNumerator(StartProcess process) {
    if (CarMovement* car = playerCar ? playerCar->getComponent<CarMovement>() : nullptr) car->silence();
    // The step uses unscaled time because a scaled one would shrink along with the time scale and
    // drag the stop out. At 2 per second, a scale of 1 reaches 0 in about half a second. The scale
    // is left at 0 when process runs.
    while (engine::Time::timeScale() > 0.0f) {
        engine::Time::setTimeScale(
            engine::moveTowards(engine::Time::timeScale(), 0.0f, 2.0f * engine::Time::unscaledDeltaTime()));
        co_await engine::nextFrame();
    }
    if (process) process();
}

void GameManager::succeed(std::string_view modeKey, const LevelRecord& record, engine::SpriteHandle ico) {
    // The countdown is stopped before the result is shown, so it cannot run out and fail a task
    // that has been won.
    if (_timeNumerator) stopRoutine(_timeNumerator);
    _timeNumerator = {};
    const LevelRecord paid = record;
    startRoutine(levelCompleted.Init(
        modes::text(modeKey), record.reward, std::move(ico),
        [paid] {
            // A record that is still not completed when this callback runs counts as a failed
            // save, which is logged and told to the player.
            if (paid.completed()) return;
            engine::log::error("GameManager: the result of task '" + paid.id + "' could not be saved");
            DialogPanel::TellSaveFailed();
        },
        true));
}

float GameManager::distanceToPlayer(const engine::GameObject* marker) const {
    // Infinity makes reached false for a missing marker or car, whatever the distance limit, so
    // callers need no check of their own.
    if (!marker || !playerCar) return std::numeric_limits<float>::infinity();
    return engine::distance(playerCar->transform().position(), marker->transform().position());
}

bool GameManager::reached(const engine::GameObject* marker) const {
    return distanceToPlayer(marker) < checkpointAndFinishPointMaxDistance;
}

// The share is a fraction of the bar's own maxValue: 0.5 fills half of it, whatever its scale.
void GameManager::setScore(float share) {
    if (MinimapBarManager* bars = MinimapBarManager::instance.get())
        bars->score.SetValue(share * bars->score.maxValue);
}

void GameManager::startScore(float share) {
    if (MinimapBarManager* bars = MinimapBarManager::instance.get())
        bars->score.showAtOnce(share * bars->score.maxValue);
}

}  // namespace game

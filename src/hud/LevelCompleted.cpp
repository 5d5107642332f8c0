/*
 * Plays the success panel as one coroutine: quiet the car, stop time, open the panel, count up,
 * run the event, then either show the buttons or close again. Init only hands a copy of this
 * record to the static routine, which works from that copy throughout. Its waits count real
 * seconds or frames, since scaled time stands still once the time scale is 0. A panel part that is
 * null is skipped.
 */
#include "hud/LevelCompleted.hpp"

#include <algorithm>

#include "localisation/LanguageManager.hpp"
#include "localisation/TextFormat.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/time/Time.hpp"
#include "services/LoadingManager.hpp"
#include "services/SoundManager.hpp"
#include "vehicle/CarMovement.hpp"

namespace game {
namespace {

constexpr const char* kRewardPattern = "00000";

}  // namespace

// Gives an empty string when there is no language manager; otherwise 250 goes into the phrase as
// "00250".
std::string rewardText(int reward) {
    LanguageManager* language = LanguageManager::instance();
    if (!language) return {};
    return language->GetKeyValueWithFormat("REWARD_WITH_VALUE", TextTransform::Default,
                                           {formatNumber(static_cast<std::int64_t>(reward), kRewardPattern)});
}

engine::Routine LevelCompleted::Init(std::string mode, int rewardValue, engine::SpriteHandle ico,
                                     CompletedEvent _event, bool autoHide) const {
    return run(*this, std::move(mode), rewardValue, std::move(ico), std::move(_event), autoHide);
}

// The record comes in by value because a coroutine keeps such parameters in its own frame across
// each co_await, where a reference could dangle.
engine::Routine LevelCompleted::run(LevelCompleted self, std::string mode, int rewardValue,
                                    engine::SpriteHandle ico, CompletedEvent _event, bool autoHide) {
    engine::log::info("Level Completed: " + mode + " Reward: " + std::to_string(rewardValue));
    if (SoundManager::instance) SoundManager::instance->PlayComplete();
    if (CarMovement* car = CarMovement::playerCar.get()) car->silence();
    self.showButtons(false);
    co_await engine::waitForSecondsRealtime(kStopDelay);
    engine::Time::setTimeScale(0.0f);
    // The label starts at five zeros. A reward of 0 leaves it so, because the count-up loop then
    // never runs.
    if (self.reward) {
        LanguageManager* language = LanguageManager::instance();
        self.reward->setText(language ? language->GetKeyValueWithFormat(
                                            "REWARD_WITH_VALUE", TextTransform::Default, {kRewardPattern})
                                      : std::string());
    }
    if (self.title) self.title->setText(mode);
    engine::log::info(mode);
    if (ico && self.icon) self.icon->setSprite(ico);
    if (self.panel) self.panel->setActive(true);
    // Read after the panel is activated: an inactive animator would give 0 and the count-up would
    // start under the opening animation.
    co_await engine::waitForSecondsRealtime(self.animationLength());
    // The shown value closes in on the reward; the label follows it rounded.
    for (double shown = 0.0; engine::roundHalfEven(shown) < rewardValue;) {
        // With a reward of 1000 and frames of 0.02 s the share is 0.2, so the value goes 200, 360,
        // 488. The cap at 1 keeps a frame longer than 0.1 s from overshooting. The loop ends on
        // the rounded value, for example 999.6.
        shown += (rewardValue - shown) * std::min(1.0f, engine::Time::unscaledDeltaTime() * kCountUpRate);
        self.setRewardText(static_cast<int>(engine::roundToInt(shown)));
        co_await engine::nextFrame();
    }
    if (SoundManager::instance) SoundManager::instance->PlayReward();
    // Runs before the buttons appear, so the player cannot leave through them ahead of the
    // payment.
    if (_event) _event();
    if (!autoHide) {
        self.showButtons(true);
        co_return;
    }
    co_await engine::waitForSecondsRealtime(self.waitingTime);
    if (self.animator) self.animator->setTrigger("hide");
    co_await engine::waitForSecondsRealtime(self.animationLength());
    if (self.panel) self.panel->setActive(false);
    // In any other scene, such as the garage, the panel just closes.
    if (engine::Engine::current().activeScene().name() == kDrivingScene && LoadingManager::instance)
        LoadingManager::instance->LoadScene(kGarageScene, true, true);
    self.showButtons(false);
}

void LevelCompleted::setRewardText(int shown) const {
    if (reward) reward->setText(rewardText(shown));
}

void LevelCompleted::showButtons(bool shown) const {
    if (restart) restart->setActive(shown);
    if (home) home->setActive(shown);
}

float LevelCompleted::animationLength() const {
    return animator && animator->isActiveAndEnabled() ? animator->currentStateLength() : 0.0f;
}

}  // namespace game

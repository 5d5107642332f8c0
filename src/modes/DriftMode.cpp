// The drift task: each slide is a chain scored while the wheels slide; a chain that ends cleanly is
// banked, one that ends in a collision is lost. Once the banked points reach the target the finish
// shows, and reaching it wins.
#include "levels/Level.hpp"
#include "localisation/TextFormat.hpp"
#include "modes/GameManager.hpp"
#include "modes/ModeSupport.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/time/Time.hpp"

namespace game {

// Shares its fields with DriftMode: this method grows driftScoreCache and refreshes driftTime, and
// the routine counts the time down and settles the chain.
void GameManager::Drift(bool collision) {
    const bool lostShown = driftScoreText && driftScoreText->color() == kLostChain;
    if (!driftScoreCompleted && !collision && !lostShown) {
        driftTime = kDriftOpen;
        // One wheel sliding through a frame of 0.02 seconds adds 1 point, two wheels add 2.
        driftScoreCache += engine::Time::deltaTime() * kDriftRate;
        if (driftScoreText) {
            driftScoreText->gameObject().setActive(true);
            driftScoreText->setText(
                "+" + formatNumber(engine::roundHalfEven(static_cast<double>(driftScoreCache)), "0000"));
        }
        return;
    }
    if (collision) collided = true;
    // With no time left, DriftMode settles a showing chain on its next pass instead of waiting out
    // the two seconds.
    driftTime = 0.0f;
}

engine::Routine GameManager::DriftMode() {
    const game::Drift& task = modes::activeLevel().drift;
    // A reference to the field, so driftPoints() reports the running total while the routine
    // works.
    float& banked = driftBanked_;
    banked = 0.0f;
    if (driftScoreText) driftScoreTextStartColor = driftScoreText->color();
    aiCarCount = task.traffic;
    _timeNumerator = startRoutine(
        TimeCounter(static_cast<float>(task.time), modes::text("DRIFT"), levelCompleted.driftIco));
    if (checkPoint) checkPoint->setActive(false);
    if (finishPoint) {
        finishPoint->transform().setPosition(task.finishPoint);
        finishPoint->setActive(false);
    }
    // A target of 0 is reached at once.
    const auto share = [&] {
        // The check also keeps a target of 0 from being used as a divisor.
        return task.driftScore > 0 ? banked / static_cast<float>(task.driftScore) : 1.0f;
    };
    startScore(share());
    while (true) {
        if (finishPoint && finishPoint->activeSelf()) {
            if (reached(finishPoint.get())) {
                succeed("DRIFT", task, levelCompleted.driftIco);
                co_return;
            }
        } else if (!driftScoreCompleted) {
            // Each clean slide sets the time back to 2 seconds, so a chain is settled only after
            // the slides have stopped for that long or a collision has emptied the time.
            if (driftTime > 0.0f) {
                driftTime -= engine::Time::deltaTime();
            } else if (driftScoreText && driftScoreText->gameObject().activeSelf()) {
                if (collided) {
                    driftScoreText->setColor(kLostChain);
                } else {
                    banked += driftScoreCache;
                    setScore(share());
                }
                // This frame's time is taken off at once: with frames of 0.25 seconds the wait
                // starts at 0.25 and one more frame ends it.
                float wait = kDriftShown - engine::Time::deltaTime();
                while (wait > 0.0f) {
                    co_await engine::nextFrame();
                    wait -= engine::Time::deltaTime();
                }
                driftScoreText->gameObject().setActive(false);
                driftScoreCache = 0.0f;
                collided = false;
                driftScoreText->setColor(driftScoreTextStartColor);
            }
            // Tested after the settling, so a chain that lifts the total to the target shows the
            // finish in the same pass.
            if (banked >= static_cast<float>(task.driftScore)) {
                driftScoreCompleted = true;
                if (finishPoint) finishPoint->setActive(true);
            }
        }
        co_await engine::nextFrame();
    }
}

}  // namespace game

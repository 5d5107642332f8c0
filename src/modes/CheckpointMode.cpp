// The checkpoint task: the marker moves from point to point in order; the last point is the finish,
// and reaching it wins.
#include "levels/Level.hpp"
#include "modes/GameManager.hpp"
#include "modes/ModeSupport.hpp"
#include "platform/log/Log.hpp"
#include "services/SoundManager.hpp"

namespace game {

// Everything up to the first wait sets the task up: traffic count, countdown, markers and an empty
// score. Each later pass of the loop is one frame, and the routine ends at the finish, or at once
// when a marker or the points are missing.
engine::Routine GameManager::CheckpointMode() {
    const CheckPoint& task = modes::activeLevel().checkpoint;
    aiCarCount = task.traffic;
    _timeNumerator = startRoutine(
        TimeCounter(static_cast<float>(task.time), modes::text("CHECKPOINT"), levelCompleted.checkpointIco));
    const std::vector<engine::Vec3>& points = task.pointList;
    if (points.size() < 2 || !checkPoint || !finishPoint) {
        engine::log::error("GameManager: the checkpoint task needs two points and both markers; it has " +
                           std::to_string(points.size()) + " points");
        co_return;
    }
    const int count = static_cast<int>(points.size());
    int current = 0;
    checkPoint->transform().setPosition(points.front());
    checkPoint->setActive(true);
    finishPoint->setActive(false);
    startScore(0.0f);
    while (true) {
        // An active finish marker means the checkpoints are behind, so this branch stops running
        // and current stays a valid index.
        if (!finishPoint->activeSelf() && reached(checkPoint.get())) {
            if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlayCheckpoint();
            ++current;
            setScore(static_cast<float>(current) / static_cast<float>(count));
            const engine::Vec3 next = points[static_cast<std::size_t>(current)];
            // With 3 points the first hit gives a score of 1/3 and moves the marker to points[1];
            // the second gives 2/3 and, as 2 is not below 2, the finish appears at points[2].
            if (current < count - 1) {
                checkPoint->transform().setPosition(next);
            } else {
                finishPoint->transform().setPosition(next);
                finishPoint->setActive(true);
                checkPoint->setActive(false);
            }
        }
        if (finishPoint->activeSelf() && reached(finishPoint.get())) {
            succeed("CHECKPOINT", task, levelCompleted.checkpointIco);
            co_return;
        }
        co_await engine::nextFrame();
    }
}

}  // namespace game

/*
 * Plays a list of drives one after another as a small state machine that advances once per frame.
 * From the garage it starts a drive, waits for a game manager to appear, watches for a result,
 * then waits for the garage again before the next. One row, current_, is reset at the start of a
 * drive, updated while it runs and appended to rows_ when it ends. The table and the exit status
 * are worked out from those rows at the end.
 */
#include "app/LevelCheck.hpp"

#include <cstdio>
#include <iostream>
#include <random>

#include "core/PrefsManager.hpp"
#include "levels/Level.hpp"
#include "levels/LevelManager.hpp"
#include "modes/GameManager.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/time/Time.hpp"
#include "services/LoadingManager.hpp"
#include "traffic/TrafficRandom.hpp"

namespace app {
namespace {

using game::LevelType;

constexpr const char* kGarage = "Garage";
// The garage's own start (its menus, a level result) gets these frames before the next drive leaves.
constexpr int kSettleFrames = 30;
// A drive that has not ended this long (real seconds of the fixed clock) after its time ran out is
// stuck; the check gives it up rather than hang.
constexpr double kStuckAfter = 60.0;

// This order also fixes each drive's place in the list, and so its seed: level 1 takes places 0 to
// 3, and level 2's Park is place 5. Reordering changes the traffic that the drives meet.
constexpr LevelType kTaskKinds[] = {LevelType::Checkpoint, LevelType::Park, LevelType::Drift,
                                    LevelType::Highway};

// The record of a task kind of the level, with its time limit.
struct TaskOfLevel {
    // Refers into the Level passed to taskOf, so it must not outlive that level.
    const game::LevelRecord& record;
    int time;
};

TaskOfLevel taskOf(const game::Level& level, LevelType kind) {
    switch (kind) {
        case LevelType::Park:
            return {level.park, level.park.time};
        case LevelType::Drift:
            return {level.drift, level.drift.time};
        case LevelType::Highway:
            return {level.highway, level.highway.time};
        default:
            return {level.checkpoint, level.checkpoint.time};
    }
}

// seed_seq spreads both numbers over the result, so neighbouring drives get unrelated seeds, yet
// the same pair gives the same seed on every run.
std::uint32_t driveSeed(std::uint32_t seed, std::size_t drive) {
    std::seed_seq mixed{seed, static_cast<std::uint32_t>(drive)};
    std::uint32_t out = 0;
    mixed.generate(&out, &out + 1);
    return out;
}

// The values go through C varargs, so strings must be passed as c_str(). Text beyond 159
// characters is cut.
std::string printed(const char* format, auto... values) {
    char line[160];
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

std::string outOf(double value, int needed, bool shown) {
    return shown ? printed("%.0f / %d", value, needed) : std::string("-");
}

}  // namespace

bool wonWithMargin(const LevelCheckRow& row) {
    // With a limit of 60 s the bar is about 54 s: a win after 53 s has the margin, one after 55 s
    // does not.
    return row.won && row.taken <= static_cast<float>(row.limit) * (1.0f - kLevelCheckMargin);
}

std::string levelCheckTable(const std::vector<LevelCheckRow>& rows, std::uint32_t seed, double gameSeconds,
                            double wallSeconds) {
    std::string table = printed("%-5s  %-10s  %-22s  %-13s  %6s  %-15s  %-13s\n", "level", "task", "result",
                                "time (s)", "money", "close overtakes", "drift points");
    int good = 0;
    for (const LevelCheckRow& row : rows) {
        const bool margin = wonWithMargin(row);
        good += margin ? 1 : 0;
        const std::string result = margin ? "won" : row.won ? "won, under 10% time left" : row.outcome;
        table += printed("%5d  %-10s  %-22s  %-13s  %6d  %-15s  %-13s\n", row.level,
                         std::string(game::levelTypeName(row.kind)).c_str(), result.c_str(),
                         printed("%.1f / %d", row.taken, row.limit).c_str(), row.money,
                         outOf(row.closeOvertakes, row.overtakesNeeded, row.closeOvertakes >= 0).c_str(),
                         outOf(row.driftPoints, row.driftNeeded, row.driftPoints >= 0.0f).c_str());
    }
    table += printed(
        "%d of %zu tasks won with a margin; seed %u; %.0f s of game time in %.1f s (%.0fx real time)\n", good,
        rows.size(), seed, gameSeconds, wallSeconds, wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0);
    return table;
}

LevelCheck::LevelCheck(std::uint32_t seed) : seed_(seed) {}

void LevelCheck::frame(engine::Engine& engine) {
    // Frames may still arrive after quit() was asked for; they must not start anything.
    if (done_) return;
    // The loading screen's routine ends by stopping every routine of the loader, so a new load waits
    // until the screen is gone.
    const game::LoadingManager* loader = game::LoadingManager::instance.get();
    const bool loaded =
        loader && !engine.loading() && !(loader->loadingCanvas && loader->loadingCanvas->activeSelf());
    const bool inGarage = loaded && engine.activeScene().name() == kGarage;
    switch (phase_) {
        case Phase::Waiting:
            if (!inGarage || !game::LevelManager::instance) return;
            // The count restarts on each return to the garage, and the drive leaves on the 30th
            // settled frame.
            if (++settleFrames_ < kSettleFrames) return;
            startNext(engine);
            return;
        case Phase::Loading:
            if (game::GameManager::instance) {
                phase_ = Phase::Driving;
                driveStarted_ = engine::Time::realtimeSinceStartup();
            }
            return;
        case Phase::Driving:
            watchDrive();
            return;
        // After a win nothing here requests the garage; this phase waits until the game has
        // returned there by itself.
        case Phase::Leaving:
            if (inGarage) {
                phase_ = Phase::Waiting;
                settleFrames_ = 0;
            }
            return;
    }
}

void LevelCheck::startNext(engine::Engine& engine) {
    game::LevelManager& manager = *game::LevelManager::instance;
    // Filled on the first start, not in the constructor, because the level count comes from a
    // manager that frame() has only now found. With no levels the list stays empty, the check ends
    // at once and report() returns 1.
    if (tasks_.empty())
        for (int level = 1; level <= manager.levelCount(); ++level)
            for (LevelType kind : kTaskKinds)
                tasks_.push_back({level, kind});
    if (next_ >= tasks_.size()) {
        done_ = true;
        engine.quit();
        return;
    }
    const Task task = tasks_[next_];
    // Task levels count from 1 and the vector from 0, so level 3 is levels[2].
    manager.activeLevel = manager.levels[static_cast<std::size_t>(task.level - 1)];
    const game::Level& level = *manager.activeLevel;
    // Also puts the overtakes and drift points back to -1, which the table prints as "-" for kinds
    // that have no such count.
    current_ = {};
    current_.level = task.level;
    current_.kind = task.kind;
    current_.limit = taskOf(level, task.kind).time;
    if (task.kind == LevelType::Highway) current_.overtakesNeeded = level.highway.closeTransition;
    if (task.kind == LevelType::Drift) current_.driftNeeded = level.drift.driftScore;
    // Read before the drive starts, so that finishDrive can take the difference as its pay.
    moneyBefore_ = game::PrefsManager::money();
    // Uses next_ before it moves on, and seeds before the level starts so that the drive's draws
    // come from this seed.
    game::seedTrafficRandom(driveSeed(seed_, next_));
    ++next_;
    phase_ = Phase::Loading;
    manager.StartLevelMode(task.kind);
}

void LevelCheck::watchDrive() {
    const game::GameManager* drive = game::GameManager::instance.get();
    if (!drive) {
        finishDrive(false, "left the drive");
        return;
    }
    // Adds scaled time, while the stuck test below uses the real clock; a drive whose game time
    // stands still is therefore still given up. With a 90 s limit that happens after 150 s.
    current_.taken += engine::Time::deltaTime();
    if (current_.kind == LevelType::Highway) current_.closeOvertakes = drive->highwayMap.CloseOvertakes();
    if (current_.kind == LevelType::Drift) current_.driftPoints = drive->driftPoints();
    // A win pays while the success panel is up; the stored status is read only then, as reading it
    // costs a scrambled default each time.
    const game::Level& level = *game::LevelManager::instance->activeLevel;
    const bool successShown = drive->levelCompleted.panel && drive->levelCompleted.panel->activeInHierarchy();
    if (successShown && taskOf(level, current_.kind).record.status() == game::LevelStatus::Completed) {
        finishDrive(true, "won");
        return;
    }
    if (drive->levelFailed.panel && drive->levelFailed.panel->activeInHierarchy()) {
        // The panel's title serves as the reason in the table, with "failed" when it is missing or
        // blank.
        const std::string reason = drive->levelFailed.panelTitle ? drive->levelFailed.panelTitle->text() : "";
        finishDrive(false, reason.empty() ? "failed" : reason);
        // The failure panel stays until the player leaves; the check leaves for them.
        game::LoadingManager::instance->LoadScene(kGarage, false, false);
        return;
    }
    if (engine::Time::realtimeSinceStartup() - driveStarted_ > current_.limit + kStuckAfter) {
        finishDrive(false, "no result");
        game::LoadingManager::instance->LoadScene(kGarage, false, false);
    }
}

// Closes the current row whatever the result, and moves to Leaving so that the same panel is not
// counted again next frame.
void LevelCheck::finishDrive(bool won, std::string outcome) {
    current_.won = won;
    current_.outcome = std::move(outcome);
    current_.money = game::PrefsManager::money() - moneyBefore_;
    engine::log::info(printed("level check: level %d %s: %s after %.1f of %d s", current_.level,
                              std::string(game::levelTypeName(current_.kind)).c_str(),
                              current_.outcome.c_str(), current_.taken, current_.limit));
    rows_.push_back(current_);
    phase_ = Phase::Leaving;
}

int LevelCheck::report() const {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    std::cout << levelCheckTable(rows_, seed_, engine::Time::realtimeSinceStartup(), wall);
    for (const LevelCheckRow& row : rows_)
        if (!wonWithMargin(row)) return 1;
    // Reached when every recorded row has its margin. A run stopped before the last task, or one
    // with no rows, still counts as failed.
    return rows_.empty() || !done_ ? 1 : 0;
}

}  // namespace app

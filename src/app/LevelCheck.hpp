#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "levels/LevelType.hpp"

namespace engine {
class Engine;
}

namespace app {

// How one task went in the level check.
struct LevelCheckRow {
    int level = 0;  // 1-based
    game::LevelType kind = game::LevelType::Null;
    bool won = false;
    std::string outcome;      // "won", or why the drive failed
    float taken = 0.0f;       // scaled seconds from the start of the drive to its result
    int limit = 0;            // the task's time, seconds
    int money = 0;            // what the drive paid
    int closeOvertakes = -1;  // the highway task's count; -1 on the other kinds
    int overtakesNeeded = 0;
    float driftPoints = -1.0f;  // the drift task's banked points; -1 on the other kinds
    int driftNeeded = 0;
};

// A win needs at least this share of the task's time left over to count as won with a margin.
inline constexpr float kLevelCheckMargin = 0.1f;

bool wonWithMargin(const LevelCheckRow& row);
// The table the check prints: one row a task, then a line with the count won and the run's time.
std::string levelCheckTable(const std::vector<LevelCheckRow>& rows, std::uint32_t seed, double gameSeconds,
                            double wallSeconds);

// Drives every task of every authored level in turn from the garage, one frame at a time: the
// autopilot is at the wheel, this only starts each drive, watches for its result and moves on. Each
// drive draws from its own seed, made of the run's seed and the drive's place in the list, so a row does
// not depend on the ones before it.
class LevelCheck {
  public:
    explicit LevelCheck(std::uint32_t seed);

    // Called once a frame, after the frame's updates; asks the engine to quit once every task is done.
    void frame(engine::Engine& engine);
    bool done() const { return done_; }
    const std::vector<LevelCheckRow>& rows() const { return rows_; }
    // The table, and 0 when every task was won with a margin, 1 otherwise.
    int report() const;

  private:
    enum class Phase { Waiting, Loading, Driving, Leaving };
    struct Task {
        int level;
        game::LevelType kind;
    };

    void startNext(engine::Engine& engine);
    void watchDrive();
    void finishDrive(bool won, std::string outcome);

    std::uint32_t seed_;
    std::vector<Task> tasks_;
    std::size_t next_ = 0;
    Phase phase_ = Phase::Waiting;
    int settleFrames_ = 0;
    LevelCheckRow current_;
    int moneyBefore_ = 0;
    double driveStarted_ = 0.0;  // real seconds of the fixed clock
    std::vector<LevelCheckRow> rows_;
    bool done_ = false;
    std::chrono::steady_clock::time_point wallStart_ = std::chrono::steady_clock::now();
};

}  // namespace app

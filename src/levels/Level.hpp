#pragma once

#include <string>
#include <vector>

#include "levels/LevelType.hpp"
#include "platform/math/Vector.hpp"

namespace game {

// What every level record shares: its id is its own key in the settings store, where its completion
// is kept scrambled; nothing else of the record is saved.
struct LevelRecord {
    std::string id;
    int reward = 0;

    // Read from the store on every call; a missing or unreadable value is InComplete.
    LevelStatus status() const;
    // Stores Completed and pays the reward in one commit, every time it is called. False when the save
    // could not be written; then nothing changed.
    bool completed() const;
    // A record made without an id takes a fresh one, digits only.
    void ensureId();
};

// Checkpoints in driving order; the last one is the finish.
struct CheckPoint : LevelRecord {
    std::vector<engine::Vec3> pointList;
    int time = 0;
    int traffic = 10;
};

struct Drift : LevelRecord {
    int driftScore = 0;
    int time = 0;
    engine::Vec3 finishPoint;
    int traffic = 10;
};

// Where the driving scene builds the marked parking box among the parked cars.
struct ParkTemplate {
    engine::Vec3 position;
    float yAngle = 0.0f;
    // Width (side to side) and length of the box, metres.
    float width = 0.0f;
    float length = 0.0f;
};

struct Park : LevelRecord {
    ParkTemplate parkTemplate;
    // Checkpoints to pass before the parking box shows.
    std::vector<engine::Vec3> pointList;
    int time = 0;
    int traffic = 10;
};

struct Highway : LevelRecord {
    HighwayDirections directions = HighwayDirections::OneDirection;
    int time = 0;
    int distance = 0;
    int closeTransition = 0;
    int traffic = 10;
};

// Four tasks, the level reward, the start pose in the driving scene and the free-ride settings.
// The reward of the record itself is paid when the whole level completes.
class Level : public LevelRecord {
  public:
    CheckPoint checkpoint;
    Drift drift;
    Park park;
    Highway highway;
    engine::Vec3 playerStartPoint;
    float playerStartYAngle = 0.0f;
    // In memory only: the level panel changes them, the next start of the game brings back these.
    int freeRideTrafficDensity = 30;
    bool freeRideEarningMoney = false;

    // All four tasks completed; stores nothing.
    bool CheckStatus() const;
    void startingMode(LevelType mode) { activeMode_ = mode; }
    LevelType getActiveMode() const { return activeMode_; }
    // Fresh ids for the level and each of its tasks that has none.
    void ensureIds();

  private:
    LevelType activeMode_ = LevelType::Null;
};

}  // namespace game

#pragma once

#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "garage/Car.hpp"
#include "hud/LevelCompleted.hpp"
#include "hud/LevelFailed.hpp"
#include "levels/LevelType.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/time/Routine.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Sprite.hpp"
#include "platform/ui/Text.hpp"
#include "traffic/HighwayMap.hpp"
#include "traffic/TrafficRandom.hpp"

namespace game {

class Level;
class CarMovement;
struct LevelRecord;
struct Highway;

// Runs one visit to the driving scene. When it wakes it takes the active car out of the scene's player
// cars, puts it at the level's start, starts the routine of the kind the player chose, shows that
// kind's bars, points the minimap at the car and brings the traffic to life. It owns the tasks' countdown
// with its one continuation offer, the slow stop before a result and the drift chain's scoring; the
// highway free rides keep the endless road going and pay what they earned when they end. The scene sets
// the fields before the manager's object wakes. One per driving scene.
class GameManager : public engine::Component {
  public:
    // What runs once time has stopped; as a rule it opens a result panel.
    using StartProcess = std::function<void()>;

    static inline engine::Ref<GameManager> instance;

    static constexpr int kDefaultTraffic = 20;
    static constexpr float kMarkerReach = 4.0f;
    // The highway task's finish lies this far beyond its distance, metres.
    static constexpr float kFinishBeyond = 20.0f;
    // A drift chain stays open this long after the last slide, seconds.
    static constexpr float kDriftOpen = 2.0f;
    // Points per second of sliding, for each sliding wheel.
    static constexpr float kDriftRate = 50.0f;
    // How long an ended chain's label stays, scaled seconds.
    static constexpr float kDriftShown = 0.5f;
    // The colour of a chain lost in a collision.
    static constexpr engine::Color kLostChain{0.5f, 0.5f, 0.5f, 1.0f};

    // Traffic cars, inactive and kinematic; the ones brought to life leave the list.
    std::vector<engine::Ref<engine::GameObject>> aiCarPool;
    // One per car the garage can make active, each present and inactive.
    std::vector<Car> PlayerCars;
    // Where the park task puts parked traffic cars, and the point its parking box is handed.
    std::vector<engine::Ref<engine::Transform>> aiParkPoints;
    engine::Ref<engine::Transform> gpsPivot;
    int aiCarCount = kDefaultTraffic;
    engine::Ref<engine::GameObject> checkPoint;
    engine::Ref<engine::GameObject> finishPoint;
    // The park task's box among its parked cars, inactive; the task works on a copy.
    engine::Ref<engine::GameObject> parkTemplate;
    // The running drift chain, and the circular time gauge (half of it is the full time).
    engine::Ref<engine::Text> driftScoreText;
    engine::Ref<engine::Image> timeImage;
    // The result panels; the success panel also holds each kind's icon.
    LevelCompleted levelCompleted;
    LevelFailed levelFailed;
    HighwayMap highwayMap;
    // A car has reached a marker closer than this, metres.
    float checkpointAndFinishPointMaxDistance = kMarkerReach;
    // The running kind's name and icon, for the result panels.
    std::string levelModeStr;
    engine::SpriteHandle levelModeIco;

    void awake() override;
    void onDestroy() override;
    void references(engine::ReferenceVisitor& visit) override;

    // The player car of that id, none when no entry has it; an empty id stands for the active car.
    const Car* getCarWithId(std::string_view id = {}) const;

    // The countdown of a task, with its one continuation offer; `mode` and `ico` name the task on the
    // failure panel.
    engine::Routine TimeCounter(float value, std::string mode, engine::SpriteHandle ico);
    // Mutes the car, slows time to a stop in half a second of real time, then runs `process`.
    engine::Routine FinishNumerator(StartProcess process);
    // The drift chain's scoring: once per sliding wheel each frame, or with true on a contact.
    void Drift(bool collision);

    // The task routines.
    engine::Routine CheckpointMode();
    engine::Routine ParkMode();
    engine::Routine DriftMode();
    // The routine of the highway kinds: hides the city, starts the road and keeps it going with its
    // displays; in the highway task also the countdown and the finish.
    engine::Routine HighwayMode();

    // The active car's object, once creation has found it.
    engine::GameObject* player() const { return playerCar.get(); }
    // The earnings of a highway free ride that earns, paid once as it ends (leaving, or wrecked: then
    // the success panel shows them). False when the save could not be written; the player is told.
    bool endFreeRide();

    // Whether this visit's continuation offer has been taken.
    bool continuationUsed() const { return rewardUsed; }
    // The drift task's banked points so far.
    float driftPoints() const { return driftBanked_; }

  private:
    void create();
    void attachIncidents(CarMovement& car);
    void timeOver(const std::string& mode, engine::SpriteHandle ico);
    void continueCountdown(bool completed, const std::string& mode, engine::SpriteHandle ico);
    void failWith(std::string reason, std::string mode, engine::SpriteHandle ico);
    void showTimeLeft(float left, float full);
    // Stops the countdown and opens the success panel, which pays `record` once it has counted up.
    void succeed(std::string_view modeKey, const LevelRecord& record, engine::SpriteHandle ico);
    // Distance from the player car to a marker; none reach it while either is missing.
    float distanceToPlayer(const engine::GameObject* marker) const;
    bool reached(const engine::GameObject* marker) const;
    void setScore(float share);
    // The score a task starts with, shown at once rather than glided to from a full bar.
    void startScore(float share);
    void placeHighwayFinish(const Highway& task);
    void finishHighway(const Highway& task);
    void parkTraffic();
    bool wheelsInBox() const;
    bool placePlayerCar(const Level& level);
    void startKind(const Level& level);
    void bringTrafficToLife();
    void attachHud();
    void followRoadWithCameras();
    void senseCloseOvertakes();
    void endWreckedRideAsEarned();
    void showDistance();

    engine::Ref<engine::GameObject> playerCar;
    engine::Ref<engine::Text> distanceText;
    engine::RoutineHandle _timeNumerator;
    bool rewardUsed = false;
    bool driftScoreCompleted = false;
    bool collided = false;
    float driftScoreCache = 0.0f;
    float driftTime = kDriftOpen;
    engine::Color driftScoreTextStartColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool highwayStarted_ = false;
    bool earningFreeRide_ = false;
    bool rewardPaid_ = false;
    float driftBanked_ = 0.0f;
    // Drawn from the traffic's generator, so one seed settles every draw of a drive.
    std::mt19937 random_{trafficRandom()()};
};

}  // namespace game

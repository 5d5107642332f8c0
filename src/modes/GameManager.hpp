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
#include "platform/ui/Sprite.hpp"
#include "platform/ui/Text.hpp"
#include "traffic/HighwayMap.hpp"

namespace game {

class Level;

// Runs one visit to the driving scene. When it wakes it takes the active car out of the scene's player
// cars, puts it at the level's start, starts the routine of the kind the player chose, shows that
// kind's bars, points the minimap at the car and brings the traffic to life; the highway free rides
// then keep the endless road going and pay what they earned when they end. The scene sets the fields
// before the manager's object wakes. One per driving scene.
class GameManager : public engine::Component {
  public:
    static inline engine::Ref<GameManager> instance;

    static constexpr int kDefaultTraffic = 20;
    static constexpr float kMarkerReach = 4.0f;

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

    // The routine of the highway kinds: hides the city, starts the road and keeps it going with its
    // displays. The highway task's countdown and finish are still to come.
    engine::Routine HighwayMode();

    // The active car's object, once creation has found it.
    engine::GameObject* player() const { return playerCar.get(); }
    // The earnings of a highway free ride that earns, paid once as it ends (leaving, or wrecked: then
    // the success panel shows them). False when the save could not be written; the player is told.
    bool endFreeRide();

  private:
    void create();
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
    bool highwayStarted_ = false;
    bool earningFreeRide_ = false;
    bool rewardPaid_ = false;
    std::mt19937 random_{std::random_device{}()};
};

}  // namespace game

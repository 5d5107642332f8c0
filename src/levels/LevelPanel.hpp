#pragma once

#include <string_view>

#include "levels/LevelType.hpp"
#include "platform/scene/Component.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

namespace game {

class Level;
class LevelManager;

// The garage screen a drive starts from: the active level's four tasks with their figures and completed
// marks, the three free rides and the free-ride settings. It keeps nothing itself; the settings live in
// the active level, which survives the trip to the driving scene.
class LevelPanel : public engine::Component {
  public:
    engine::Ref<engine::Image> driftCorrect;
    engine::Ref<engine::Image> parkCorrect;
    engine::Ref<engine::Image> checkpointCorrect;
    engine::Ref<engine::Image> highwayCorrect;
    engine::Ref<engine::Image> earningMoneyOpen;
    engine::Ref<engine::Image> earningMoneyClose;
    engine::Ref<engine::Text> driftReward;
    engine::Ref<engine::Text> driftTime;
    engine::Ref<engine::Text> driftTraffic;
    engine::Ref<engine::Text> driftScore;
    engine::Ref<engine::Text> checkpointReward;
    engine::Ref<engine::Text> checkpointTime;
    engine::Ref<engine::Text> checkpointTraffic;
    engine::Ref<engine::Text> parkReward;
    engine::Ref<engine::Text> parkTime;
    engine::Ref<engine::Text> parkTraffic;
    engine::Ref<engine::Text> highwayReward;
    engine::Ref<engine::Text> highwayTime;
    engine::Ref<engine::Text> highwayTraffic;
    engine::Ref<engine::Text> highwayDistance;
    engine::Ref<engine::Text> highwayDirection;
    engine::Ref<engine::Text> highwayOvertake;
    // Percent of density; one percent is half a traffic car.
    engine::Ref<engine::Slider> trafficDensity;
    engine::Ref<engine::Text> trafficDensityText;

    static constexpr float kMinDensity = 30.0f;
    static constexpr float kMaxDensity = 100.0f;

    void onEnable() override;
    void start() override;
    void references(engine::ReferenceVisitor& visit) override {
        visit(driftCorrect, parkCorrect, checkpointCorrect, highwayCorrect, earningMoneyOpen,
              earningMoneyClose, driftReward, driftTime, driftTraffic, driftScore, checkpointReward,
              checkpointTime, checkpointTraffic, parkReward, parkTime, parkTraffic, highwayReward,
              highwayTime, highwayTraffic, highwayDistance, highwayDirection, highwayOvertake, trafficDensity,
              trafficDensityText);
    }

    // A task already completed is not started again.
    void DriftEvent();
    void ParkEvent();
    void CheckpointEvent();
    void HighwayEvent();
    // Free rides start whatever the tasks' states.
    void FreeOneWayEvent();
    void FreeTwoWayEvent();
    void FreeRideEvent();
    // The slider moved: clamped to 30..100 %, half of it is the free rides' car count.
    void FreeRideTrafficDensity();
    void FreeRideEarningMoney(bool value);

  private:
    // The level manager, or nullptr (logged, naming what was asked for) when there is none.
    static LevelManager* manager(std::string_view action);
    static void startFreeRide(LevelType mode);
    static void startTask(LevelType mode);
    void refresh();
    void showMarks(const Level& level);
    void showEarning(bool earning);
    void fillLabels(const Level& level);
};

}  // namespace game

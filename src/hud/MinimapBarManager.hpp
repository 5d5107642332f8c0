#pragma once

#include "hud/ImageBar.hpp"
#include "levels/LevelType.hpp"
#include "platform/scene/Component.hpp"
#include "vehicle/CarMovement.hpp"

namespace game {

// The bars beside the minimap: the time left, the objective's progress and the car's health. The game
// manager shows the ones the running kind needs; the modes and the car fill them. The player car takes
// damage only while the health bar is shown. One per driving scene.
class MinimapBarManager : public engine::Component {
  public:
    static inline engine::Ref<MinimapBarManager> instance;

    ImageBar time;
    ImageBar score;
    ImageBar health;

    void awake() override;
    void start() override;
    void references(engine::ReferenceVisitor& visit) override {
        time.references(visit);
        score.references(visit);
        health.references(visit);
    }

    void EnableBar(bool showTime, bool showScore, bool showHealth);
    // The bars a kind shows as its drive starts: the tasks all three but the highway's score, a highway
    // free ride its health while it earns, the city free ride none. A drive without a kind leaves them.
    void enableBarsOf(LevelType kind, bool freeRideEarningMoney);
    // The car's health shows on the health bar, and its damage depends on it.
    void attach(CarMovement& car);
};

}  // namespace game

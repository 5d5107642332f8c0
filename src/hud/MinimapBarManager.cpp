#include "hud/MinimapBarManager.hpp"

#include "platform/scene/Singleton.hpp"

namespace game {

void MinimapBarManager::awake() {
    if (!engine::registerSingleton(instance, *this)) return;
    time.Start(*this);
    score.Start(*this);
    health.Start(*this);
}

void MinimapBarManager::EnableBar(bool showTime, bool showScore, bool showHealth) {
    time.SetActive(showTime);
    score.SetActive(showScore);
    health.SetActive(showHealth);
}

void MinimapBarManager::enableBarsOf(LevelType kind, bool freeRideEarningMoney) {
    switch (kind) {
        case LevelType::FreeOneWay:
        case LevelType::FreeTwoWay:
            EnableBar(false, false, freeRideEarningMoney);
            return;
        case LevelType::FreeRide:
            EnableBar(false, false, false);
            return;
        case LevelType::Checkpoint:
        case LevelType::Drift:
        case LevelType::Park:
            EnableBar(true, true, true);
            return;
        case LevelType::Highway:
            EnableBar(true, false, true);
            return;
        case LevelType::Null:
            return;
    }
}

}  // namespace game

/*
 * Switches the three bars by level kind and lets the player car read and write the health bar
 * through hooks. The bars are started in awake, and start then connects the car that exists by
 * that time; another car needs its own call to attach.
 */
#include "hud/MinimapBarManager.hpp"

#include "platform/scene/Singleton.hpp"

namespace game {

void MinimapBarManager::awake() {
    // An instance that fails to register leaves its bars unstarted.
    if (!engine::registerSingleton(instance, *this)) return;
    time.Start(*this);
    score.Start(*this);
    health.Start(*this);
}

void MinimapBarManager::start() {
    if (CarMovement::playerCar) attach(*CarMovement::playerCar);
}

void MinimapBarManager::attach(CarMovement& car) {
    // The hooks hold a checked reference, so a car that outlives this manager reads an inactive
    // bar with value 0 and its writes are dropped.
    const engine::Ref<MinimapBarManager> self(*this);
    HealthBarHooks& bar = car.hooks.health;
    bar.Activated = [self] { return self && self->health.Activated(); };
    bar.getValue = [self] { return self ? self->health.getValue() : 0.0f; };
    bar.maxValue = [self] { return self ? self->health.maxValue : 0.0f; };
    bar.SetValue = [self](float value) {
        if (self) self->health.SetValue(value);
    };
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

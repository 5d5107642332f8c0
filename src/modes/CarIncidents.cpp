// What the player car's incidents call on the manager: the slow stop before a result, the failure
// panel and the drift chain.
#include "levels/Level.hpp"
#include "modes/GameManager.hpp"
#include "modes/ModeSupport.hpp"
#include "vehicle/CarMovement.hpp"

namespace game {
void GameManager::attachIncidents(CarMovement& car) {
    const Level& level = modes::activeLevel();
    const LevelType kind = level.getActiveMode();
    const engine::Ref<GameManager> self(*this);
    CarHooks& hooks = car.hooks;
    hooks.FinishNumerator = [self](CarHooks::StartProcess process) {
        if (self) self->startRoutine(self->FinishNumerator(std::move(process)));
    };
    hooks.levelFailed = [self](const std::string& title) {
        if (self) self->levelFailed.Init(title, self->levelModeStr, self->levelModeIco);
    };
    if (kind == LevelType::Drift)
        hooks.Drift = [self](bool collision) {
            if (self) self->Drift(collision);
        };
}

}  // namespace game

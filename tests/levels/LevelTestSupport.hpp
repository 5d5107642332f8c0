#pragma once

#include <utility>
#include <vector>
#include "levels/LevelManager.hpp"
#include "services/LoadingManager.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneBuild.hpp"
#include "scenes/LoadingScreen.hpp"

namespace testing_support {

// A level manager holding these levels, woken after it has them, as the start-up scene makes it.
inline game::LevelManager& buildLevelManager(std::vector<game::Level> levels) {
    engine::GameObject& object = engine::GameObject::create("LevelManager");
    object.setActive(false);
    game::LevelManager& manager = object.addComponent<game::LevelManager>();
    manager.setLevels(std::move(levels));
    object.setActive(true);
    return manager;
}

// Stands in for the driving scene, counting how often it is loaded, with a loading manager to load it
// and no level manager left over from another test. Run a frame after making it, so the manager wakes.
class DrivingSceneCounter {
  public:
    explicit DrivingSceneCounter(engine::Engine& engine) {
        game::LevelManager::instance.reset();
        game::LoadingManager::instance.reset();
        engine.registerScene(game::LevelManager::kDrivingScene, [this](engine::Scene&) { return build(); });
        scenes::buildLoadingManager("");
    }
    ~DrivingSceneCounter() {
        game::LevelManager::instance.reset();
        game::LoadingManager::instance.reset();
    }
    DrivingSceneCounter(const DrivingSceneCounter&) = delete;
    DrivingSceneCounter& operator=(const DrivingSceneCounter&) = delete;

    int loads = 0;

  private:
    engine::SceneBuild build() {
        ++loads;
        co_return;
    }
};

}  // namespace testing_support

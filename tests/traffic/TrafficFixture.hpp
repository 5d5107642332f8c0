#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "levels/LevelManager.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "scenes/CityBuilder.hpp"
#include "scenes/TrafficPool.hpp"
#include "support/EngineFixture.hpp"
#include "traffic/CarAISystem.hpp"
#include "traffic/CityLayout.hpp"
#include "traffic/TrafficRandom.hpp"
#include "traffic/WaypointSystem.hpp"

namespace testing_support {

// Traffic cars of the game's pool on a fixed clock of one physics step per frame, in the level kind a
// test picks: on the shipped city with its network, or on a road a test builds.
class TrafficFixture : public EngineFixture {
  protected:
    static constexpr float kStep = 0.02f;
    static constexpr std::uint32_t kSeed = 20261225;

    TrafficFixture() {
        engine::installResources(std::make_unique<engine::Resources>(
            std::vector<std::filesystem::path>{REDLINE_SOURCE_RESOURCES}));
        // The same drive every run: a failure can be replayed.
        game::seedTrafficRandom(kSeed);
        engine::installSettings(engine::SettingsStore::openInMemory());
        engine::GameObject::create("LevelManager").addComponent<game::LevelManager>();
    }
    ~TrafficFixture() override {
        game::CarAISystem::highway = nullptr;
        engine::resetServices();
    }

    void playing(game::LevelType type) { game::LevelManager::instance->activeLevel->startingMode(type); }

    // The shipped city, its network and its ground.
    void buildCity() {
        std::vector<std::string> errors;
        layout = game::CityLayout::load(errors);
        ASSERT_TRUE(layout);
        engine::GameObject::create("WaypointSystem").addComponent<game::WaypointSystem>();
        scenes::buildCity(*layout);
    }

    // As the game manager does: awake, on the highway placed on the road, then simulated.
    game::CarAISystem& bringToLife(engine::GameObject& car) {
        car.setActive(true);
        auto& driver = *car.getComponent<game::CarAISystem>();
        if (game::CarAISystem::onHighway(game::CarAISystem::levelType())) driver.RandomHighwayStartPosition();
        car.getComponent<engine::Rigidbody>()->setIsKinematic(false);
        return driver;
    }

    std::vector<game::CarAISystem*> bringToLife(int count) {
        pool = scenes::buildTrafficPool(count);
        std::vector<game::CarAISystem*> cars;
        for (const auto& car : pool)
            cars.push_back(&bringToLife(*car));
        return cars;
    }

    void seconds(float duration) { frames(static_cast<int>(duration / kStep + 0.5f), kStep); }

    std::optional<game::CityLayout> layout;
    std::vector<engine::Ref<engine::GameObject>> pool;
};

}  // namespace testing_support

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/resources/Resources.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "scenes/HighwayBuilder.hpp"
#include "support/EngineFixture.hpp"
#include "traffic/HighwayContent.hpp"
#include "traffic/HighwayMap.hpp"
#include "traffic/TrafficRandom.hpp"
#include "vehicle/CarAssembly.hpp"
#include "vehicle/CarCameraRig.hpp"
#include "vehicle/CarContent.hpp"

namespace testing_support {

// A highway built by the game's builder, and the shipped coupe as the player car with a camera group
// of its own, on a fixed clock of one physics step per frame.
class HighwayFixture : public EngineFixture {
  protected:
    static constexpr float kStep = 0.02f;
    static constexpr std::uint32_t kSeed = 20261225;

    HighwayFixture() {
        engine::installResources(std::make_unique<engine::Resources>(
            std::vector<std::filesystem::path>{REDLINE_SOURCE_RESOURCES}));
        // The same drive every run: a failure can be replayed.
        game::seedTrafficRandom(kSeed);
        engine::installSettings(engine::SettingsStore::openInMemory());
    }
    ~HighwayFixture() override { engine::resetServices(); }

    // Ten parts of 100 m from the origin, or the given road.
    void buildRoad(game::HighwayContent content = smallRoad()) {
        road = content;
        map = scenes::buildHighway(content);
    }

    static game::HighwayContent smallRoad() {
        game::HighwayContent content;
        content.origin = {0.0f, 0.0f, 0.0f};
        content.parts = 10;
        content.partLength = 100.0f;
        return content;
    }

    // The player car on its wheels at `position`, not yet on the road's group.
    game::CarMovement& playerAt(engine::Vec3 position, const char* id = "coupe") {
        const game::CarContentList list = game::loadCarContent();
        car = &game::assembleCar(*list.find(id), position, 0.0f);
        car->gameObject().setTag("Player");
        auto& rig = car->gameObject().addComponent<game::CarCameraRig>();
        cameraGroup = &engine::GameObject::create("cameraGroup");
        rig.cameraGroup = cameraGroup->transform();
        car->gameObject().setActive(true);
        return *car;
    }

    // Moves the car to a place on the road group, facing along it.
    void placeCar(float localZ, float heading = 0.0f) {
        car->transform().setLocalPosition({0.0f, rideHeight, localZ});
        car->transform().setLocalEulerAngles({0.0f, heading, 0.0f});
    }

    void seconds(float duration) { frames(static_cast<int>(duration / kStep + 0.5f), kStep); }

    // One frame with the highway's update, as the highway routine runs it.
    void driveFrame() {
        frames(1, kStep);
        map.Update();
    }

    float partZ(int index) const { return map.parts[static_cast<std::size_t>(index)]->position().z; }

    static constexpr float rideHeight = 0.6f;
    game::HighwayContent road;
    game::HighwayMap map;
    game::CarMovement* car = nullptr;
    engine::GameObject* cameraGroup = nullptr;
};

}  // namespace testing_support

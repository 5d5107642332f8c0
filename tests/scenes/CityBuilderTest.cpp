// The city as the driving scene builds it from the shipped layout, headless: one "Map", few meshes and
// colliders, and solid where a player would expect it (streets, kerbs, buildings, the wall).
#include "scenes/CityBuilder.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "scenes/DrivingScene.hpp"
#include "traffic/WaypointSystem.hpp"
#include "vehicle/CarMovement.hpp"
#include "vehicle/DriveFixture.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using game::CityLayout;

class CityBuilderTest : public testing_support::DriveFixture {
  protected:
    void SetUp() override {
        std::vector<std::string> errors;
        layout = CityLayout::load(errors);
        ASSERT_TRUE(layout);
    }

    GameObject& build() {
        GameObject& map = scenes::buildCity(*layout);
        frames(1, kStep);
        return map;
    }

    // Where a ray straight down from high above a point meets the city; none when it meets nothing.
    static std::optional<float> groundAt(Vec2 point) {
        const auto hit = engine::physics().raycast({point.x, 200.0f, point.y}, Vec3::down());
        if (!hit) return std::nullopt;
        return hit->point.y;
    }

    std::optional<CityLayout> layout;
};

TEST_F(CityBuilderTest, TheWholeCityIsOneMapOfFewMeshesAndColliders) {
    GameObject& map = build();
    EXPECT_EQ(GameObject::find("Map"), &map);
    const auto renderers = map.getComponentsInChildren<engine::MeshRenderer>();
    const auto colliders = map.getComponentsInChildren<engine::Collider>();
    // The buildings: one mesh a colour and one of windows in each of the nine districts.
    EXPECT_LE(renderers.size(), 10u + 9u * (layout->buildingStyle().colours.size() + 1));
    EXPECT_LE(colliders.size(), 4u);
    EXPECT_EQ(engine::GameObject::findObjectsOfType<engine::MeshRenderer>().size(), renderers.size());
    // Hiding the map hides the whole city.
    map.setActive(false);
    frames(1, kStep);
    EXPECT_FALSE(groundAt({layout->start().position.x, layout->start().position.z}));
}

TEST_F(CityBuilderTest, StreetsKerbsBuildingsAndTheWallAreSolidWhereTheyStand) {
    build();
    const Vec3 start = layout->start().position;
    ASSERT_TRUE(groundAt({start.x, start.z}));
    EXPECT_NEAR(*groundAt({start.x, start.z}), 0.0f, 1e-3f);

    const CityLayout::Block& block = layout->blocks().front();
    ASSERT_EQ(block.kind, CityLayout::BlockKind::Buildings);
    // Just inside the block's kerb, beside the middle of its first edge.
    const Vec2 kerb = (block.outline[1] + block.outline[2]) * 0.5f + Vec2{1.0f, 0.0f};
    ASSERT_TRUE(groundAt(kerb));
    EXPECT_NEAR(*groundAt(kerb), layout->road().kerbHeight, 1e-3f);

    const CityLayout::Building& building = layout->buildings().front();
    ASSERT_TRUE(groundAt(building.centre));
    EXPECT_NEAR(*groundAt(building.centre), building.height, 1e-2f);

    // Along a street towards the ring road and beyond: the wall stops the ray behind the pavement.
    const float west = layout->lineX(0);
    const auto wall = engine::physics().raycast({west + 30.0f, 1.0f, start.z}, Vec3::left());
    ASSERT_TRUE(wall);
    EXPECT_NEAR(wall->point.x, west - layout->road().halfWidth - layout->road().pavementWidth, 0.05f);
}

TEST_F(CityBuilderTest, TheDrivingSceneStartsTheChosenCarOnTheCityStreetWithItsNetwork) {
    engine.registerScene("Scene", scenes::buildDrivingScene);
    const auto operation = engine.loadSceneAsync("Scene");
    for (int i = 0; i < 20 && !operation->isDone(); ++i)
        frames(1, kStep);
    ASSERT_TRUE(operation->isDone());
    ASSERT_NE(GameObject::find("Map"), nullptr);
    ASSERT_TRUE(game::WaypointSystem::instance);
    EXPECT_GE(game::WaypointSystem::instance->startPoints.size(), 100u);
    game::CarMovement* player = game::CarMovement::playerCar.get();
    ASSERT_NE(player, nullptr);
    const Vec3 start = layout->start().position;
    EXPECT_NEAR(player->transform().position().x, start.x, 0.2f);
    EXPECT_NEAR(player->transform().position().z, start.z, 0.2f);

    // Full throttle down the empty street: the car rolls on the asphalt and stays on the street.
    clearTraffic();
    engine::Input::injectKey(engine::Key::W, true);
    seconds(4.0f);
    engine::Input::injectKey(engine::Key::W, false);
    const Vec3 at = player->transform().position();
    EXPECT_GT(at.z - start.z, 10.0f);
    EXPECT_GT(at.y, 0.2f);
    EXPECT_LT(at.y, 1.0f);
    EXPECT_TRUE(layout->onStreet({at.x, at.z}));
}

}  // namespace

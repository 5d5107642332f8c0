// The city as the driving scene builds it from the shipped layout, headless: one "Map", few meshes and
// colliders, and solid where a player would expect it (streets, kerbs, buildings, the wall).
#include "scenes/CityBuilder.hpp"

#include <gtest/gtest.h>

#include "platform/render/Camera.hpp"

#include "hud/CarCameras.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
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

    // Whether a face of the named object's mesh lies over the point, seen from above.
    static bool covers(const char* name, Vec2 point) {
        const engine::Mesh& mesh = *GameObject::find(name)->getComponent<engine::MeshRenderer>()->mesh;
        const auto& p = mesh.positions();
        const auto& index = mesh.indices();
        const auto edge = [&](Vec3 a, Vec3 b) {
            return (b.x - a.x) * (point.y - a.z) - (b.z - a.z) * (point.x - a.x);
        };
        for (std::size_t i = 0; i + 2 < index.size(); i += 3) {
            const Vec3 a = p[index[i]], b = p[index[i + 1]], c = p[index[i + 2]];
            const float ab = edge(a, b), bc = edge(b, c), ca = edge(c, a);
            if ((ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0)) return true;
        }
        return false;
    }

    std::optional<CityLayout> layout;
};

TEST_F(CityBuilderTest, TheWholeCityIsOneMapOfFewMeshesAndColliders) {
    GameObject& map = build();
    EXPECT_EQ(GameObject::find("Map"), &map);
    const auto renderers = map.getComponentsInChildren<engine::MeshRenderer>();
    const auto colliders = map.getComponentsInChildren<engine::Collider>();
    // In each of the nine districts: one mesh a building colour, one of windows and one of road paint.
    EXPECT_LE(renderers.size(), 10u + 9u * (layout->buildingStyle().colours.size() + 2));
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
    EXPECT_EQ(GameObject::find("Ground")->getComponent<engine::MeshRenderer>()->material,
              engine::Material::Asphalt);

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

// The tallest building: on each of its four fronts rows of windows a storey apart up to under its roof,
// just off the wall and facing out, parted into panes by piers of the wall, and a shop window along the
// ground floor.
TEST_F(CityBuilderTest, EveryFrontOfABuildingHasRowsOfWindowsFacingOut) {
    build();
    const auto buildings = layout->buildings();
    const CityLayout::Building& tower = *std::ranges::max_element(
        buildings, [](const auto& a, const auto& b) { return a.height < b.height; });
    const Vec3 centre{tower.centre.x, 0.0f, tower.centre.y},
        half{tower.size.x * 0.5f, 0.0f, tower.size.y * 0.5f};
    std::map<std::pair<int, int>, std::set<int>> rows;  // by the front's outward axis and side: pane heights
    int shopWindows = 0;
    std::map<std::pair<int, int>, int> piers;  // corners of the wall's piers standing out over the panes
    for (const auto* renderer : GameObject::find("Map")->getComponentsInChildren<engine::MeshRenderer>()) {
        if (renderer->gameObject().name().find("Buildings") != std::string::npos)
            for (const Vec3& p : renderer->mesh->positions()) {
                const Vec3 off = p - centre;
                const float dx = std::abs(off.x) - half.x, dz = std::abs(off.z) - half.z;
                if (dx > 0.05f && dx < 0.1f && dz < 0.0f) ++piers[{0, off.x > 0.0f ? 1 : -1}];
                if (dz > 0.05f && dz < 0.1f && dx < 0.0f) ++piers[{2, off.z > 0.0f ? 1 : -1}];
            }
        if (renderer->gameObject().name().find("Windows") == std::string::npos) continue;
        EXPECT_EQ(renderer->material, engine::Material::Glass);
        const auto& positions = renderer->mesh->positions();
        const auto& normals = renderer->mesh->normals();
        for (std::size_t i = 0; i + 3 < positions.size(); i += 4) {
            const Vec3 middle = (positions[i] + positions[i + 2]) * 0.5f, off = middle - centre;
            const Vec3 out = normals[i];
            const int axis = std::abs(out.x) > 0.5f ? 0 : 2;
            const float depth = axis == 0 ? std::abs(off.x) - half.x : std::abs(off.z) - half.z;
            const float along = axis == 0 ? std::abs(off.z) - half.z : std::abs(off.x) - half.x;
            if (depth < 0.0f || depth > 0.1f || along > 0.0f) continue;
            EXPECT_GT(engine::dot(out, off), 0.0f) << "a pane faces into its building";
            EXPECT_LT(std::max(positions[i].y, positions[i + 2].y), tower.height);
            const int side = (axis == 0 ? off.x : off.z) > 0.0f ? 1 : -1;
            if (middle.y < 3.0f)
                ++shopWindows;
            else
                rows[{axis, side}].insert(static_cast<int>(std::lround(middle.y * 10.0f)));
        }
    }
    ASSERT_EQ(rows.size(), 4u) << "windows on every front";
    for (const auto& [front, heights] : rows)
        EXPECT_GE(static_cast<float>(heights.size()), tower.height / 3.5f - 2.0f) << "rows a storey apart";
    EXPECT_EQ(shopWindows, 4);
    for (const auto& [front, heights] : rows)
        EXPECT_GE(piers[front], 4) << "the rows are parted into panes";
}

// A block of buildings: pavement along its kerb and grass round the buildings, both solid at kerb
// height.
TEST_F(CityBuilderTest, BlocksOfBuildingsHaveGrassInsideTheirPavements) {
    build();
    GameObject* lawns = GameObject::find("Lawns");
    ASSERT_TRUE(lawns);
    const engine::Bounds& grass = lawns->getComponent<engine::MeshRenderer>()->mesh->bounds();
    EXPECT_NEAR(grass.max.y, layout->road().kerbHeight, 1e-3f);
    const CityLayout::Block& block = layout->blocks().front();
    Vec2 low = block.outline.front(), high = low;
    for (Vec2 p : block.outline) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    // Beside the first building, off its front towards the block's corner: grass.
    const CityLayout::Building& building = layout->buildings().front();
    const Vec2 beside{(low.x + building.centre.x - building.size.x * 0.5f) * 0.5f + 1.0f, building.centre.y};
    ASSERT_GT(building.centre.x - building.size.x * 0.5f - low.x, 5.0f) << "no room for a lawn";
    ASSERT_TRUE(groundAt(beside));
    EXPECT_NEAR(*groundAt(beside), layout->road().kerbHeight, 1e-3f);
    EXPECT_TRUE(covers("Lawns", beside));
    EXPECT_FALSE(covers("Pavements", beside));
    // Just inside the kerb: pavement.
    const Vec2 walk{low.x + 1.0f, building.centre.y};
    EXPECT_TRUE(covers("Pavements", walk));
    EXPECT_FALSE(covers("Lawns", walk));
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

// The building fronts' windows cannot be seen from straight above: the map's camera leaves them out (it
// would only pay for their triangles), the driver's cameras see them.
TEST_F(CityBuilderTest, TheMinimapLeavesOutTheWindowsTheDriverSees) {
    engine.registerScene("Scene", scenes::buildDrivingScene);
    const auto operation = engine.loadSceneAsync("Scene");
    for (int i = 0; i < 20 && !operation->isDone(); ++i)
        frames(1, kStep);
    ASSERT_TRUE(operation->isDone());
    const engine::Camera& map = *GameObject::find("MinimapCamera")->getComponent<engine::Camera>();
    const auto& driver = game::CarMovement::playerCar->getComponent<game::CarCameras>()->cameras;
    int windows = 0;
    for (const engine::MeshRenderer* renderer : GameObject::findObjectsOfType<engine::MeshRenderer>()) {
        const GameObject& object = renderer->gameObject();
        if (object.name().find("Windows") == std::string::npos) continue;
        ++windows;
        EXPECT_FALSE(map.sees(object.layer())) << object.name();
        for (const game::CarCamera& view : driver)
            EXPECT_TRUE(view.camera->sees(object.layer())) << object.name() << " " << view.camName;
    }
    EXPECT_GT(windows, 0);
    EXPECT_TRUE(map.sees(GameObject::find("Map")->layer())) << "the streets";
}

}  // namespace

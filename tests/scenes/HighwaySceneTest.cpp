/*
 * Loads the highway scene through the engine's own scene loading and checks it as a running game,
 * with the player's car in it. One test drives for a minute and compares the car's place on the
 * road with its place in the world; the others look at the meshes and at the centre line of each
 * road kind. Each test must call loadHighway first, because that sets the fixture's car.
 */
#include "scenes/HighwayScene.hpp"

#include <gtest/gtest.h>

#include <set>

#include "hud/CarCameras.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/ui/Text.hpp"
#include "vehicle/DriveFixture.hpp"

namespace {

using engine::GameObject;

class HighwaySceneTest : public testing_support::DriveFixture {
  protected:
    void loadHighway(const char* name, bool twoWay) {
        // The lambda outlives this call's arguments, so it captures twoWay by value.
        engine.registerScene(
            name, [twoWay](engine::Scene& scene) { return scenes::buildHighwayScene(scene, twoWay); });
        const auto operation = engine.loadSceneAsync(name);
        // Loading advances with the frames; the limit of 20 makes a load that never ends fail
        // instead of hanging.
        for (int i = 0; i < 20 && !operation->isDone(); ++i)
            frames(1, kStep);
        ASSERT_TRUE(operation->isDone());
        car = game::CarMovement::playerCar.get();
        ASSERT_NE(car, nullptr);
    }
};

TEST_F(HighwaySceneTest, TheChosenCarDrivesAMinuteOnTheRoadWithItsCamerasAndLabels) {
    loadHighway("Highway", false);
    seconds(0.5f);
    engine::Transform* group = car->transform().parent();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->gameObject().name(), "Highway");
    const auto* rig = car->getComponent<game::CarCameras>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->cameraGroup->parent(), group);
    const float startZ = car->transform().localPosition().z;

    engine::Input::injectKey(engine::Key::W, true);
    seconds(60.0f);
    engine::Input::injectKey(engine::Key::W, false);
    // Local z is the distance along the road and ignores the shifts of the group. With the group
    // at -1000, a car at local 2000 stands at world 1000.
    EXPECT_GT(car->transform().localPosition().z - startZ, 1500.0f) << "a minute flat out";
    EXPECT_LT(std::fabs(car->transform().position().z), 1500.0f) << "the road shifted back under it";
    EXPECT_LT(group->position().z, -999.0f);

    const auto* count = GameObject::find("closeOvertakesText")->getComponent<engine::Text>();
    EXPECT_EQ(count->text(), "CLOSE OVERTAKES: 00");
    EXPECT_EQ(GameObject::find("wrongWayText"), nullptr) << "hidden while the car faces along the road";
    EXPECT_NE(GameObject::find("OneWayCentre"), nullptr);
}

// The parts share their meshes, so the whole road costs a draw per mesh and view, not one per part.
TEST_F(HighwaySceneTest, TheRoadsPartsShareAFewMeshes) {
    loadHighway("Highway", false);
    const GameObject* road = GameObject::find("Highway");
    ASSERT_NE(road, nullptr);
    std::set<const engine::Mesh*> meshes;
    int renderers = 0;
    for (const engine::MeshRenderer* renderer : road->getComponentsInChildren<engine::MeshRenderer>(true)) {
        meshes.insert(renderer->mesh.get());
        ++renderers;
    }
    // At least 108 renderers over at most 13 meshes means that a mesh serves more than eight parts
    // on average.
    EXPECT_GE(renderers, 12 * 9);
    // Asphalt, lines, the two centre lines, rails with poles, verge, bank, and three plantings of trees.
    EXPECT_LE(meshes.size(), 13u);
}

TEST_F(HighwaySceneTest, TheTwoWayRoadShowsItsDoubleCentreLine) {
    loadHighway("HighwayTwoWay", true);
    EXPECT_NE(GameObject::find("TwoWayCentre"), nullptr);
    EXPECT_EQ(GameObject::find("OneWayCentre"), nullptr);
}

}  // namespace

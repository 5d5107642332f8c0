// What the driving scene holds for the game manager, built from the shipped content, headless: every
// car the garage can make active, the markers, the park task's points, and the highway clear of the city.
#include "scenes/DrivingScene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PrefsManager.hpp"
#include "garage/CarCatalog.hpp"
#include "garage/CarProperties.hpp"
#include "levels/LevelContent.hpp"
#include "levels/LevelTestSupport.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "traffic/CityLayout.hpp"
#include "vehicle/DriveFixture.hpp"

namespace {

using engine::GameObject;
using game::GameManager;

class DrivingSceneTest : public testing_support::DriveFixture {
  protected:
    ~DrivingSceneTest() override { game::LevelManager::instance.reset(); }

    GameManager& play(game::LevelType kind) {
        game::LevelManager::instance.reset();
        std::vector<game::Level> levels = game::loadLevelContent().levels;
        levels.front().startingMode(kind);
        testing_support::buildLevelManager({levels.front()});
        loadScene(game::GearTypes::FullAutomatic, "Scene");
        return *GameManager::instance;
    }
};

TEST_F(DrivingSceneTest, EveryGarageCarWaitsWithItsItemsAndOnlyTheActiveOneDrives) {
    GameManager& manager = play(game::LevelType::FreeRide);
    const game::CarCatalog catalog = game::CarCatalog::load();
    ASSERT_EQ(manager.PlayerCars.size(), catalog.cars().size());
    for (std::size_t i = 0; i < catalog.cars().size(); ++i) {
        const game::Car& entry = manager.PlayerCars[i];
        ASSERT_TRUE(entry.car);
        EXPECT_EQ(entry.getId(), catalog.cars()[i].id);
        EXPECT_EQ(entry.car->activeSelf(), entry.car.get() == manager.player()) << entry.getId();
        EXPECT_NE(entry.car->getComponent<game::CarProperties>(), nullptr) << "fitted items";
    }
    EXPECT_EQ(&car->gameObject(), manager.player());
    EXPECT_EQ(car->getComponent<game::CarProperties>()->carId, testing_support::kDrivenCar);
}

TEST_F(DrivingSceneTest, TheTasksFindTheirMarkersAndPointsOnTheCity) {
    GameManager& manager = play(game::LevelType::FreeRide);
    std::vector<std::string> errors;
    const auto layout = game::CityLayout::load(errors);
    ASSERT_TRUE(layout);
    for (const engine::Ref<GameObject>& marker : {manager.checkPoint, manager.finishPoint}) {
        ASSERT_TRUE(marker);
        EXPECT_FALSE(marker->activeSelf()) << marker->name() << " waits for a task";
        EXPECT_FALSE(marker->getComponentsInChildren<engine::MeshRenderer>(true).empty()) << marker->name();
    }
    // The park task places up to 59 parked cars.
    EXPECT_GE(manager.aiParkPoints.size(), 59u);
    for (const engine::Ref<engine::Transform>& point : manager.aiParkPoints) {
        const engine::Vec3 at = point->position();
        EXPECT_TRUE(layout->onOpenGround({at.x, at.z})) << at.x << ", " << at.z << " lies in the lot";
    }
    ASSERT_TRUE(manager.gpsPivot);
    EXPECT_EQ(manager.gpsPivot->position(), layout->gpsPivot());
    // The road stays shown beside the city, far enough off that neither is seen from the other's ground.
    ASSERT_TRUE(manager.highwayMap.partGroup);
    EXPECT_TRUE(manager.highwayMap.partGroup->gameObject().activeInHierarchy());
    EXPECT_GT(std::fabs(manager.highwayMap.partGroup->position().x), 2000.0f);
}

TEST_F(DrivingSceneTest, EachHighwayRideMarksItsOwnCentreLine) {
    play(game::LevelType::FreeOneWay);
    EXPECT_NE(GameObject::find("OneWayCentre"), nullptr);
    EXPECT_EQ(GameObject::find("TwoWayCentre"), nullptr);
    play(game::LevelType::FreeTwoWay);
    EXPECT_NE(GameObject::find("TwoWayCentre"), nullptr);
    EXPECT_EQ(GameObject::find("OneWayCentre"), nullptr);
}

// Each task of the first level, won by standing the car at its markers in turn as they show: the
// content's markers, box and finishes as the tasks place them, each paid once.
TEST_F(DrivingSceneTest, EachTaskOfTheFirstLevelIsWonAtItsMarkersAndPaysOnce) {
    using game::LevelType;
    const auto standAt = [&](engine::Vec3 at, float yaw) {
        engine::Transform& pose = car->transform();
        pose.setPosition({at.x, pose.position().y, at.z});
        pose.setEulerAngles({0.0f, yaw, 0.0f});
        car->carRb->setVelocity(engine::Vec3::zero());
        car->carRb->setAngularVelocity(engine::Vec3::zero());
    };
    for (const LevelType kind :
         {LevelType::Checkpoint, LevelType::Park, LevelType::Drift, LevelType::Highway}) {
        SCOPED_TRACE(std::string(game::levelTypeName(kind)));
        game::PrefsManager::setMoney(0);
        // As the scene loader does after the last task's panel stopped time.
        engine::Time::setTimeScale(1.0f);
        GameManager& manager = play(kind);
        const game::Level& level = *game::LevelManager::instance->activeLevel;
        const game::LevelRecord* task = nullptr;
        switch (kind) {
            case LevelType::Checkpoint:
                task = &level.checkpoint;
                for (std::size_t i = 0; i < level.checkpoint.pointList.size(); ++i) {
                    const GameObject& marker =
                        manager.finishPoint->activeSelf() ? *manager.finishPoint : *manager.checkPoint;
                    standAt(marker.transform().position(), 0.0f);
                    seconds(0.2f);
                }
                break;
            case LevelType::Park: {
                task = &level.park;
                standAt(manager.checkPoint->transform().position(), 0.0f);
                seconds(0.2f);
                const GameObject* box = GameObject::find("PARK_AREA");
                ASSERT_NE(box, nullptr);
                standAt(box->transform().position(), box->transform().eulerAngles().y);
                seconds(1.5f);
                break;
            }
            case LevelType::Drift: {
                task = &level.drift;
                // Four sliding wheels score 200 points a second.
                const int slide =
                    static_cast<int>(static_cast<float>(level.drift.driftScore) / 200.0f / kStep) + 1;
                for (int i = 0; i < slide; ++i) {
                    for (int wheel = 0; wheel < 4; ++wheel)
                        manager.Drift(false);
                    frames(1, kStep);
                }
                seconds(2.6f);
                ASSERT_TRUE(manager.finishPoint->activeSelf());
                standAt(manager.finishPoint->transform().position(), 0.0f);
                break;
            }
            default:
                task = &level.highway;
                manager.highwayMap.setCloseOvertakes(level.highway.closeTransition);
                standAt(manager.finishPoint->transform().position() - engine::Vec3{0.0f, 0.0f, 1.0f}, 0.0f);
                break;
        }
        seconds(6.0f);
        EXPECT_EQ(game::PrefsManager::money(), task->reward);
        EXPECT_EQ(task->status(), game::LevelStatus::Completed);
    }
}

// A level whose start stood in a block would start the car inside a building.
TEST(DrivingSceneContent, EveryLevelStartsOnACityStreet) {
    engine::Engine engine;
    engine::installResources(
        std::make_unique<engine::Resources>(std::vector<std::filesystem::path>{REDLINE_SOURCE_RESOURCES}));
    std::vector<std::string> errors;
    const auto layout = game::CityLayout::load(errors);
    ASSERT_TRUE(layout);
    const std::vector<game::Level> levels = game::loadLevelContent().levels;
    ASSERT_FALSE(levels.empty());
    for (const game::Level& level : levels)
        EXPECT_TRUE(layout->onStreet({level.playerStartPoint.x, level.playerStartPoint.z})) << level.id;
    engine::resetServices();
}

// Every marker a task shows lies where the car can drive to it, clear of the blocks: the checkpoints on
// the streets, the drift finish on a square, the park box in the lot.
TEST(DrivingSceneContent, EveryTaskMarkerLiesWhereTheCarCanDrive) {
    engine::Engine engine;
    engine::installResources(
        std::make_unique<engine::Resources>(std::vector<std::filesystem::path>{REDLINE_SOURCE_RESOURCES}));
    std::vector<std::string> errors;
    const auto layout = game::CityLayout::load(errors);
    ASSERT_TRUE(layout);
    const auto flat = [](engine::Vec3 at) { return engine::Vec2{at.x, at.z}; };
    for (const game::Level& level : game::loadLevelContent().levels) {
        SCOPED_TRACE(level.id);
        std::vector<engine::Vec3> points = level.checkpoint.pointList;
        points.insert(points.end(), level.park.pointList.begin(), level.park.pointList.end());
        for (const engine::Vec3 at : points)
            EXPECT_TRUE(layout->onStreet(flat(at))) << at.x << ", " << at.z;
        const engine::Vec2 box = flat(level.park.parkTemplate.position);
        EXPECT_TRUE(layout->onStreet(box) || layout->onOpenGround(box))
            << "park box " << box.x << ", " << box.y;
    }
    engine::resetServices();
}

}  // namespace

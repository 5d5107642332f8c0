// The game manager as the driving scene wakes it: the active car out of the player cars, the kind's
// start, the bars, the minimap's target and the traffic out of the pool; and the highway free rides
// with their displays and earnings. Headless, on a scene of the manager's parts with stand-in traffic.
#include "modes/GameManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PrefsManager.hpp"
#include "hud/CarCameras.hpp"
#include "hud/MinimapBarManager.hpp"
#include "levels/LevelTestSupport.hpp"
#include "localisation/TextFormat.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/store/SettingsStore.hpp"
#include "scenes/HighwayBuilder.hpp"
#include "scenes/TrafficPool.hpp"
#include "support/FailingDisk.hpp"
#include "support/TempDir.hpp"
#include "traffic/CarAISystem.hpp"
#include "traffic/GPSSystem.hpp"
#include "traffic/WaypointSystem.hpp"
#include "vehicle/CloseOvertakeSensor.hpp"
#include "vehicle/DriveFixture.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

constexpr const char* kTrial = "Trial";

class GameManagerTest : public testing_support::DriveFixture {
  protected:
    GameManagerTest() {
        engine::installSettings(engine::SettingsStore::openInFolder(dir.path()));
        engine.registerScene(kTrial, [this](engine::Scene&) { return buildTrial(); });
    }
    ~GameManagerTest() override { LevelManager::instance.reset(); }

    // A level of the given kind, its traffic counts apart so that each shows which one was used.
    static Level level(LevelType kind, bool earning, int freeRideTraffic) {
        Level made;
        made.id = "trial";
        made.playerStartPoint = {20.0f, 0.0f, -30.0f};
        made.playerStartYAngle = 90.0f;
        made.freeRideTrafficDensity = freeRideTraffic;
        made.freeRideEarningMoney = earning;
        made.checkpoint.traffic = 3;
        made.drift.traffic = 4;
        made.park.traffic = 5;
        made.highway.traffic = 6;
        made.startingMode(kind);
        return made;
    }

    // Plays `kind` of a level in the trial scene, as the level panel would start it.
    GameManager& play(LevelType kind, bool earning = false, int freeRideTraffic = 7) {
        LevelManager::instance.reset();
        testing_support::buildLevelManager({level(kind, earning, freeRideTraffic)});
        const auto operation = engine.loadSceneAsync(kTrial);
        for (int i = 0; i < 20 && !operation->isDone(); ++i)
            frames(1, kStep);
        EXPECT_TRUE(operation->isDone());
        car = CarMovement::playerCar.get();
        hud = GamePlayUIController::controller.get();
        EXPECT_NE(GameManager::instance.get(), nullptr);
        return *GameManager::instance;
    }

    // The traffic cars brought to life: simulated, and on the road of the drive (the highway's, or
    // the city network's start points).
    int awakeTraffic() const {
        int awake = 0;
        const HighwayMap& road = GameManager::instance->highwayMap;
        const bool highway = CarMovement::playerCar->transform().parent() != nullptr;
        for (const engine::Ref<GameObject>& each : pool) {
            if (!each || !each->activeSelf()) continue;
            ++awake;
            EXPECT_FALSE(each->getComponent<engine::Rigidbody>()->isKinematic()) << each->name();
            const Vec3 at = each->transform().position();
            const float offRoad = std::fabs(at.x - road.partGroup->position().x);
            EXPECT_EQ(offRoad < 8.0f && !road.leftRoad(at), highway) << each->name() << " at x " << at.x;
        }
        return awake;
    }

    static std::tuple<bool, bool, bool> bars() {
        const MinimapBarManager& shown = *MinimapBarManager::instance;
        return {shown.time.Activated(), shown.score.Activated(), shown.health.Activated()};
    }

    static bool shownParent(const char* label) {
        const GameObject* text = GameObject::find(label);
        return text && text->transform().parent()->gameObject().activeSelf();
    }

    int poolSize = 40;
    std::vector<engine::Ref<GameObject>> pool;
    testing_support::TempDir dir;

  private:
    // Flat ground with the city's network and a stand-in "Map" over it, the highway, the traffic pool
    // and the manager's parts.
    engine::SceneBuild buildTrial() {
        GameObject& ground = GameObject::create("Ground");
        ground.addComponent<engine::PlaneCollider>();
        GameObject::create("Map");
        GameObject::create("WaypointSystem").addComponent<WaypointSystem>();
        HighwayMap road = scenes::buildHighway(loadHighwayContent().highway);
        pool = scenes::buildTrafficPool(poolSize);
        GameObject& checkPoint = GameObject::create("CheckPoint");
        co_yield 0.5f;
        scenes::buildDriver(Vec3::zero(), 0.0f, [&](GameManager& manager) {
            manager.highwayMap = std::move(road);
            manager.aiCarPool = pool;
            manager.checkPoint = checkPoint;
        });
    }
};

TEST_F(GameManagerTest, EachKindStartsWithItsBarsNameAndTraffic) {
    struct Case {
        LevelType kind;
        bool earning;
        int traffic;
        bool setsBars;
        std::tuple<bool, bool, bool> bars;
        const char* name;
    };
    // Until the tasks have their routines they drive as a scene without a kind, in their own traffic;
    // the highway task on its road.
    const Case cases[] = {
        {LevelType::Null, false, GameManager::kDefaultTraffic, false, {}, ""},
        {LevelType::FreeRide, true, 7, true, {false, false, false}, "Free Ride (City)"},
        {LevelType::FreeOneWay, false, 7, true, {false, false, false}, "Free Ride (Highway)"},
        {LevelType::FreeTwoWay, true, 7, true, {false, false, true}, "Free Ride (Highway)"},
        {LevelType::Checkpoint, false, 3, false, {}, ""},
        {LevelType::Drift, false, 4, false, {}, ""},
        {LevelType::Park, false, 5, false, {}, ""},
        {LevelType::Highway, false, 6, false, {}, ""},
    };
    for (const Case& c : cases) {
        const std::string kind(levelTypeName(c.kind));
        engine::log::Capture log;
        GameManager& manager = play(c.kind, c.earning);
        EXPECT_TRUE(log.contains("Starting Mode: " + kind)) << kind;
        EXPECT_EQ(manager.aiCarCount, c.traffic) << kind;
        EXPECT_EQ(awakeTraffic(), c.traffic) << kind;
        EXPECT_EQ(manager.aiCarPool.size(), static_cast<std::size_t>(poolSize - c.traffic)) << kind;
        // The scene builds the bars shown; a kind that does not choose leaves them so.
        EXPECT_EQ(bars(), c.setsBars ? c.bars : std::make_tuple(true, true, true)) << kind;
        EXPECT_EQ(manager.levelModeStr, c.name) << kind;
        const engine::SpriteHandle icon = c.kind == LevelType::FreeRide ? manager.levelCompleted.cityIco
                                          : c.setsBars                  ? manager.levelCompleted.highwayIco
                                                                        : nullptr;
        EXPECT_EQ(manager.levelModeIco, icon) << kind;
        if (c.setsBars) {
            EXPECT_TRUE(icon) << kind << ": the success panel holds the icon";
        }
        const bool highway = c.kind == LevelType::FreeOneWay || c.kind == LevelType::FreeTwoWay ||
                             c.kind == LevelType::Highway;
        EXPECT_EQ(GameObject::find("Map") == nullptr, highway)
            << kind << ": only the highway rides hide the city";
        ASSERT_NE(car, nullptr) << kind;
        EXPECT_EQ(car->transform().parent() != nullptr, highway) << kind << ": on the road's group";
        ASSERT_TRUE(car->hooks.skidMarks) << kind;
        EXPECT_EQ(car->hooks.skidMarks(), !highway) << kind << ": no skid marks on the highway";
        EXPECT_EQ(GPSSystem::instance->target.get(), &car->gameObject()) << kind;
    }
}

TEST_F(GameManagerTest, TheActiveCarDrivesFromTheLevelsStartAndTheOtherCarsWait) {
    PrefsManager::setActiveCarId("gt");
    GameManager& manager = play(LevelType::FreeRide);
    ASSERT_NE(manager.player(), nullptr);
    ASSERT_EQ(manager.getCarWithId(), manager.getCarWithId("gt"));
    EXPECT_EQ(manager.player(), manager.getCarWithId()->car.get());
    EXPECT_EQ(car, manager.player()->getComponent<CarMovement>()) << "the car that woke is the player car";
    EXPECT_NEAR(car->transform().position().x, 20.0f, 0.1f);
    EXPECT_NEAR(car->transform().position().z, -30.0f, 0.1f);
    EXPECT_NEAR(car->transform().eulerAngles().y, 90.0f, 0.5f);
    EXPECT_GT(car->transform().position().y, 0.2f) << "on its wheels, not in the ground";
    ASSERT_GE(manager.PlayerCars.size(), 5u);
    for (const Car& other : manager.PlayerCars) {
        EXPECT_EQ(other.car->activeSelf(), other.getId() == "gt") << other.getId();
        EXPECT_EQ(other.car->tag(), "Player") << other.getId();
    }
    EXPECT_EQ(manager.getCarWithId("nowhere"), nullptr);
    EXPECT_EQ(manager.getCarWithId("GT"), nullptr) << "ids match exactly";
}

TEST_F(GameManagerTest, ACarTheSceneDoesNotHaveGivesWayToTheFirstAndAnEmptyPoolToFewerCars) {
    PrefsManager::setActiveCarId("ghost");
    poolSize = 3;
    engine::log::Capture log;
    GameManager& manager = play(LevelType::Null);
    EXPECT_TRUE(log.contains("no player car 'ghost'")) << "said why";
    ASSERT_NE(manager.player(), nullptr);
    EXPECT_EQ(manager.player(), manager.PlayerCars.front().car.get());
    EXPECT_EQ(car, manager.player()->getComponent<CarMovement>());
    EXPECT_EQ(awakeTraffic(), 3);
    EXPECT_TRUE(manager.aiCarPool.empty());
    EXPECT_TRUE(log.contains("the traffic pool ran out; 3 of 20"));
    frames(10, kStep);
}

// Without traffic, so that nothing stands in the way of a car driven straight ahead.
TEST_F(GameManagerTest, AHighwayFreeRideKeepsTheRoadGoingAMinuteFlatOutWithItsCamerasAlongTheRoad) {
    GameManager& manager = play(LevelType::FreeOneWay, true, 0);
    engine::Transform* group = car->transform().parent();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group, manager.highwayMap.partGroup.get());
    const auto* rig = car->getComponent<CarCameras>();
    EXPECT_EQ(rig->cameraGroup->parent(), group);
    ASSERT_TRUE(CarCameras::highwayRoadRotation);
    EXPECT_TRUE(CarCameras::highwayRoadRotation().has_value());
    EXPECT_FALSE(GameObject::find("CheckPoint")) << "no markers on a free ride";
    EXPECT_TRUE(shownParent("distanceText"));
    EXPECT_TRUE(shownParent("closeOvertakesText"));

    engine::Input::injectKey(engine::Key::W, true);
    seconds(60.0f);
    engine::Input::injectKey(engine::Key::W, false);
    const float driven = manager.highwayMap.Distance();
    EXPECT_GT(driven, 1500.0f) << "a minute flat out";
    EXPECT_LT(std::fabs(car->transform().position().z), 1500.0f) << "the road shifted back under it";
    const std::string shown = GameObject::find("distanceText")->getComponent<engine::Text>()->text();
    EXPECT_EQ(shown, "DISTANCE: " + formatNumber(static_cast<double>(driven), "0000") + " M");
    EXPECT_EQ(GameObject::find("closeOvertakesText")->getComponent<engine::Text>()->text(),
              "CLOSE OVERTAKES: 00");

    // Leaving the scene takes the road's view away from the cameras.
    engine.registerScene("Empty", [](engine::Scene&) -> engine::SceneBuild { co_return; });
    engine.loadSceneAsync("Empty");
    frames(3, kStep);
    EXPECT_FALSE(CarCameras::highwayRoadRotation);
}

TEST_F(GameManagerTest, PassingAStandingTrafficCarCloseByCountsOneCloseOvertakeOnTheHud) {
    GameManager& manager = play(LevelType::FreeOneWay, true, 0);
    ASSERT_FALSE(manager.aiCarPool.empty());
    GameObject& traffic = *manager.aiCarPool.back();
    // It stands still, its driver off: only the player moves.
    traffic.getComponent<CarAISystem>()->setEnabled(false);
    traffic.setActive(true);
    traffic.transform().setPosition(car->transform().position() + Vec3{2.3f, 0.0f, 20.0f});
    traffic.transform().setRotation(engine::Quat::identity());
    engine::Input::injectKey(engine::Key::W, true);
    seconds(6.0f);
    engine::Input::injectKey(engine::Key::W, false);
    ASSERT_GT(car->transform().position().z, traffic.transform().position().z + 5.0f) << "passed it";
    EXPECT_EQ(manager.highwayMap.CloseOvertakes(), 1);
    EXPECT_EQ(GameObject::find("closeOvertakesText")->getComponent<engine::Text>()->text(),
              "CLOSE OVERTAKES: 01");
    EXPECT_NE(GameObject::find("CloseOvertakeCounterUI"), nullptr) << "the pop-up greets it";
}

TEST_F(GameManagerTest, ARideThatDoesNotEarnHidesItsDisplaysAndPaysNothing) {
    PrefsManager::setMoney(100);
    GameManager& manager = play(LevelType::FreeTwoWay, false);
    EXPECT_FALSE(shownParent("distanceText"));
    EXPECT_FALSE(shownParent("closeOvertakesText"));
    EXPECT_EQ(car->getComponent<CloseOvertakeSensor>(), nullptr) << "no overtakes counted";
    EXPECT_FALSE(car->hooks.freeRidePayout) << "a wreck fails it like any drive";
    seconds(1.0f);
    EXPECT_TRUE(manager.endFreeRide());
    hud->HomeEvent();
    EXPECT_EQ(PrefsManager::money(), 100);
}

TEST_F(GameManagerTest, AnEarningRidePaysOnceInOneCommitAsItIsLeft) {
    PrefsManager::setMoney(100);
    GameManager& manager = play(LevelType::FreeOneWay, true);
    std::vector<int> shown;
    PrefsManager::setMoneyChangedListener([&] { shown.push_back(PrefsManager::money()); });
    manager.highwayMap.setCloseOvertakes(3);
    engine::Input::injectKey(engine::Key::W, true);
    seconds(10.0f);
    engine::Input::injectKey(engine::Key::W, false);
    const int reward = manager.highwayMap.FreeRideHighwayReward();
    ASSERT_GT(reward, 3 * 10) << "the overtakes and some metres";
    hud->HomeEvent();
    EXPECT_EQ(PrefsManager::money(), 100 + reward);
    hud->RestartEvent();
    EXPECT_TRUE(manager.endFreeRide());
    EXPECT_EQ(shown, std::vector<int>{100 + reward}) << "paid once, one change";
    PrefsManager::setMoneyChangedListener({});
}

TEST_F(GameManagerTest, AWreckedEarningRideEndsOnTheSuccessPanelWithItsEarningsPaidOnce) {
    PrefsManager::setMoney(100);
    GameManager& manager = play(LevelType::FreeOneWay, true, 0);
    manager.highwayMap.setCloseOvertakes(2);
    const int reward = manager.highwayMap.FreeRideHighwayReward();
    ASSERT_TRUE(car->hooks.freeRidePayout);
    car->hooks.freeRidePayout();
    frames(3, kStep);
    EXPECT_EQ(PrefsManager::money(), 100 + reward);
    ASSERT_TRUE(manager.levelCompleted.panel);
    EXPECT_TRUE(manager.levelCompleted.panel->activeInHierarchy());
    EXPECT_EQ(manager.levelCompleted.title->text(), "Highway");
    hud->HomeEvent();
    EXPECT_EQ(PrefsManager::money(), 100 + reward) << "not paid again on the way home";
}

TEST_F(GameManagerTest, AnEarningThatCannotBeSavedIsReportedAndPaidAtTheNextEnding) {
    testing_support::FailingDisk disk;
    engine::installSettings(engine::SettingsStore::openInFolder(dir.path()));
    PrefsManager::setMoney(100);
    GameManager& manager = play(LevelType::FreeOneWay, true);
    manager.highwayMap.setCloseOvertakes(2);
    const int reward = manager.highwayMap.FreeRideHighwayReward();
    disk.allowWrites(0);
    {
        engine::log::Capture log;
        EXPECT_FALSE(manager.endFreeRide());
        EXPECT_TRUE(log.contains("could not be saved"));
    }
    disk.allowWrites(testing_support::FailingDisk::unlimited);
    EXPECT_EQ(PrefsManager::money(), 100) << "nothing half-paid";
    EXPECT_TRUE(manager.endFreeRide());
    EXPECT_EQ(PrefsManager::money(), 100 + reward);
}

}  // namespace
}  // namespace game

// The game manager as the driving scene wakes it: the active car out of the player cars, the kind's
// start, the bars, the minimap's target and the traffic out of the pool; and the highway free rides
// with their displays and earnings. Headless, on a scene of the manager's parts with stand-in traffic.
#include "modes/GameManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PrefsManager.hpp"
#include "hud/CarCameras.hpp"
#include "hud/FixedDistance.hpp"
#include "hud/MinimapBarManager.hpp"
#include "hud/RebirthPanel.hpp"
#include "levels/LevelTestSupport.hpp"
#include "localisation/TextFormat.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/services/ScriptedAdverts.hpp"
#include "platform/services/Services.hpp"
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
    // Settings go to this test's own temporary folder, so saved money and the active car id stay
    // out of real saves. No video is ready by default, so a drive that ends gets no offer unless a
    // test sets ready first.
    GameManagerTest() {
        engine::installSettings(engine::SettingsStore::openInFolder(dir.path()));
        auto scripted = std::make_unique<engine::ScriptedAdverts>();
        // The raw pointer is taken before the move, because installAdverts takes over the owner.
        // Tests steer the adverts through it and read its counter.
        adverts = scripted.get();
        adverts->ready = false;
        engine::installAdverts(std::move(scripted));
        // The scene is built anew on each load and reads the fixture's members at that moment, so
        // a test has to set poolSize and shape before it calls play.
        engine.registerScene(kTrial, [this](engine::Scene&) { return buildTrial(); });
    }
    // The level manager is a static that would outlive the fixture, so it is dropped here and the
    // next test starts without one.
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
        made.ensureIds();
        return made;
    }

    // Plays `kind` of a level in the trial scene, as the level panel would start it.
    GameManager& play(LevelType kind, bool earning = false, int freeRideTraffic = 7) {
        // Dropping the old manager first lets a test call play several times, as the loops over
        // cases do. The shape function runs after the defaults of level() are filled in, so it can
        // override any of them, such as a traffic count or a time.
        LevelManager::instance.reset();
        Level chosen = level(kind, earning, freeRideTraffic);
        if (shape) shape(chosen);
        testing_support::buildLevelManager({chosen});
        // As the scene loader does: a drive starts at full speed whatever the last one ended in.
        engine::Time::setTimeScale(1.0f);
        const auto operation = engine.loadSceneAsync(kTrial);
        // The load advances only as frames run, so they are pumped here with a cap of 20 to keep a
        // stuck load from hanging the test. The check after it is an EXPECT because ASSERT needs a
        // function that returns void.
        for (int i = 0; i < 20 && !operation->isDone(); ++i)
            frames(1, kStep);
        EXPECT_TRUE(operation->isDone());
        // Each load builds a new car and new controls, so both pointers are fetched again here. A
        // reference or pointer kept from an earlier play must not be used after the next one.
        car = CarMovement::playerCar.get();
        hud = GamePlayUIController::controller.get();
        EXPECT_NE(GameManager::instance.get(), nullptr);
        return *GameManager::instance;
    }

    // The traffic cars brought to life: simulated, and on the road of the drive (the highway's, or
    // the city network's start points).
    int awakeTraffic() const {
        // Counts over the fixture's own list of handles, not the manager's aiCarPool: cars put on
        // the road are taken out of that one, so it can no longer name them. Whether the drive is
        // a highway one is read from the car, which has a parent only on the road's group.
        int awake = 0;
        const HighwayMap& road = GameManager::instance->highwayMap;
        const bool highway = CarMovement::playerCar->transform().parent() != nullptr;
        for (const engine::Ref<GameObject>& each : pool) {
            if (!each || !each->activeSelf()) continue;
            ++awake;
            EXPECT_FALSE(each->getComponent<engine::Rigidbody>()->isKinematic()) << each->name();
            const Vec3 at = each->transform().position();
            // The two sides are compared as truth values, so the one check serves both roads: on
            // the highway a car must be within 8 units of the group's centre line and not off the
            // road, while in the city it must fail at least one of these.
            const float offRoad = std::fabs(at.x - road.partGroup->position().x);
            EXPECT_EQ(offRoad < 8.0f && !road.leftRoad(at), highway) << each->name() << " at x " << at.x;
        }
        return awake;
    }

    // The order is time, score, health; the expected tuples in the table of kinds follow it.
    static std::tuple<bool, bool, bool> bars() {
        const MinimapBarManager& shown = *MinimapBarManager::instance;
        return {shown.time.Activated(), shown.score.Activated(), shown.health.Activated()};
    }

    // GameObject::find gives null for a hidden object, which the checks on "Map" and "PARK_AREA"
    // also rely on. A label that is hidden or absent therefore counts as not shown, and the null
    // test has to come before the parent is touched.
    static bool shownParent(const char* label) {
        const GameObject* text = GameObject::find(label);
        return text && text->transform().parent()->gameObject().activeSelf();
    }

    // Stands the player car at `at`, at rest, on its wheels.
    void placeCar(Vec3 at) const {
        // Only x and z of the target are used; the car keeps its present height, since markers lie
        // at y 0 and would put it into the ground. Both velocities are cleared so that it does not
        // roll away from the marker it was set on.
        engine::Transform& pose = car->transform();
        pose.setPosition({at.x, pose.position().y, at.z});
        if (auto* body = car->getComponent<engine::Rigidbody>()) {
            body->setVelocity(Vec3::zero());
            body->setAngularVelocity(Vec3::zero());
        }
    }

    static const Level& chosen() { return *LevelManager::instance->activeLevel; }
    static bool failedWith(const std::string& reason) {
        const LevelFailed& failed = GameManager::instance->levelFailed;
        return failed.panel->activeSelf() && failed.panelTitle->text() == reason;
    }
    static bool completedShown() { return GameManager::instance->levelCompleted.panel->activeSelf(); }

    // Reshapes the level before the drive starts.
    std::function<void(Level&)> shape;
    engine::ScriptedAdverts* adverts = nullptr;
    // Must exceed the traffic a level asks for, or the pool runs dry. The default of 40 covers the
    // largest demand here, the 20 of a level without a kind.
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
        std::vector<engine::Ref<engine::Transform>> parkPoints;
        // Eight points in a row, 4 apart: x runs from -60 for i = 0 to -60 + 28 = -32 for i = 7.
        // The parking test takes its upper bound of eight parked cars from this count.
        for (int i = 0; i < 8; ++i) {
            GameObject& point = GameObject::create("ParkPoint");
            point.transform().setPosition({-60.0f + 4.0f * static_cast<float>(i), 0.0f, 60.0f});
            parkPoints.emplace_back(point.transform());
        }
        GameObject& checkPoint = GameObject::create("CheckPoint");
        GameObject& finishPoint = GameObject::create("FinishPoint");
        // Suspends the build partway, so the load spans more than one step. The locals live in the
        // coroutine's frame, so the road, the markers and the park points are still valid when it
        // resumes and the callback below refers to them.
        co_yield 0.5f;
        // The driver is built at the origin with heading 0, away from the level's start of (20,
        // -30) and 90 degrees. A car found at the start has therefore been moved there by the
        // manager.
        scenes::buildDriver(Vec3::zero(), 0.0f, [&](GameManager& manager) {
            manager.highwayMap = std::move(road);
            // Copied, not moved like the road, because awakeTraffic needs the fixture's list to
            // stay whole after the manager has drawn cars from its own.
            manager.aiCarPool = pool;
            manager.checkPoint = checkPoint;
            manager.finishPoint = finishPoint;
            manager.aiParkPoints = parkPoints;
        });
    }
};

TEST_F(GameManagerTest, EachKindStartsWithItsBarsNameAndTraffic) {
    using Icon = engine::SpriteHandle LevelCompleted::*;
    struct Case {
        LevelType kind;
        bool earning;
        int traffic;
        bool setsBars;
        std::tuple<bool, bool, bool> bars;
        const char* name;
        Icon icon;
    };
    // The traffic column repeats the distinct counts set in level(), so a count taken from the
    // wrong mode shows up. Of the free rides, the earning two-way one expects the health bar; the
    // earning city ride and the one-way ride without earnings expect none.
    const Case cases[] = {
        {LevelType::Null, false, GameManager::kDefaultTraffic, false, {}, "", nullptr},
        {LevelType::FreeRide,
         true,
         7,
         true,
         {false, false, false},
         "Free Ride (City)",
         &LevelCompleted::cityIco},
        {LevelType::FreeOneWay,
         false,
         7,
         true,
         {false, false, false},
         "Free Ride (Highway)",
         &LevelCompleted::highwayIco},
        {LevelType::FreeTwoWay,
         true,
         7,
         true,
         {false, false, true},
         "Free Ride (Highway)",
         &LevelCompleted::highwayIco},
        {LevelType::Checkpoint,
         false,
         3,
         true,
         {true, true, true},
         "Checkpoint",
         &LevelCompleted::checkpointIco},
        {LevelType::Drift, false, 4, true, {true, true, true}, "Drift", &LevelCompleted::driftIco},
        {LevelType::Park, false, 5, true, {true, true, true}, "Park", &LevelCompleted::parkIco},
        {LevelType::Highway, false, 6, true, {true, false, true}, "Highway", &LevelCompleted::highwayIco},
    };
    for (const Case& c : cases) {
        const std::string kind(levelTypeName(c.kind));
        // Opened before play, because the line it looks for is written while the scene loads.
        engine::log::Capture log;
        GameManager& manager = play(c.kind, c.earning);
        EXPECT_TRUE(log.contains("Starting Mode: " + kind)) << kind;
        EXPECT_EQ(manager.aiCarCount, c.traffic) << kind;
        EXPECT_EQ(awakeTraffic(), c.traffic) << kind;
        // The manager's pool shrinks by exactly the cars it woke: the drift case leaves 40 - 4 =
        // 36.
        EXPECT_EQ(manager.aiCarPool.size(), static_cast<std::size_t>(poolSize - c.traffic)) << kind;
        // The scene builds the bars shown; a kind that does not choose leaves them so.
        EXPECT_EQ(bars(), c.setsBars ? c.bars : std::make_tuple(true, true, true)) << kind;
        EXPECT_EQ(manager.levelModeStr, c.name) << kind;
        const engine::SpriteHandle icon = c.icon ? manager.levelCompleted.*c.icon : nullptr;
        EXPECT_EQ(manager.levelModeIco, icon) << kind;
        // Checked apart from the comparison above, which would also hold if both handles were
        // empty.
        if (c.icon) {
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
    // The id has to be saved before play, since the manager chooses its car while the scene loads.
    PrefsManager::setActiveCarId("gt");
    GameManager& manager = play(LevelType::FreeRide);
    ASSERT_NE(manager.player(), nullptr);
    // Called without an id, the lookup gives the active car, so both forms must lead to the same
    // entry. It is asserted because the next line reads through the pointer.
    ASSERT_EQ(manager.getCarWithId(), manager.getCarWithId("gt"));
    EXPECT_EQ(manager.player(), manager.getCarWithId()->car.get());
    EXPECT_EQ(car, manager.player()->getComponent<CarMovement>()) << "the car that woke is the player car";
    EXPECT_NEAR(car->transform().position().x, 20.0f, 0.1f);
    EXPECT_NEAR(car->transform().position().z, -30.0f, 0.1f);
    EXPECT_NEAR(car->transform().eulerAngles().y, 90.0f, 0.5f);
    EXPECT_GT(car->transform().position().y, 0.2f) << "on its wheels, not in the ground";
    ASSERT_GE(manager.PlayerCars.size(), 5u);
    // All the cars carry the "Player" tag, also the inactive ones, so the tag alone does not tell
    // which car is being driven; the active flag does.
    for (const Car& other : manager.PlayerCars) {
        EXPECT_EQ(other.car->activeSelf(), other.getId() == "gt") << other.getId();
        EXPECT_EQ(other.car->tag(), "Player") << other.getId();
    }
    EXPECT_EQ(manager.getCarWithId("nowhere"), nullptr);
    EXPECT_EQ(manager.getCarWithId("GT"), nullptr) << "ids match exactly";
}

TEST_F(GameManagerTest, ACarTheSceneDoesNotHaveGivesWayToTheFirstAndAnEmptyPoolToFewerCars) {
    PrefsManager::setActiveCarId("ghost");
    // A level without a kind asks for 20 cars. With 3 in the pool the manager has to wake those,
    // leave the pool empty and log the shortfall instead of stopping.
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
    // A few more frames show that the drive keeps running with the fallback car and nothing left
    // to draw from the pool.
    frames(10, kStep);
}

// Without traffic, so that nothing stands in the way of a car driven straight ahead.
TEST_F(GameManagerTest, AHighwayFreeRideKeepsTheRoadGoingAMinuteFlatOutWithItsCamerasAlongTheRoad) {
    GameManager& manager = play(LevelType::FreeOneWay, true, 0);
    engine::Transform* group = car->transform().parent();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group, manager.highwayMap.partGroup.get());
    const auto* rig = car->getComponent<CarCameras>();
    // The cameras hang on the same group as the car, so when the road is shifted back they move
    // with it and keep their place relative to the car.
    EXPECT_EQ(rig->cameraGroup->parent(), group);
    ASSERT_TRUE(CarCameras::highwayRoadRotation);
    EXPECT_TRUE(CarCameras::highwayRoadRotation().has_value());
    EXPECT_FALSE(GameObject::find("CheckPoint")) << "no markers on a free ride";
    EXPECT_TRUE(shownParent("distanceText"));
    EXPECT_TRUE(shownParent("closeOvertakesText"));

    engine::Input::injectKey(engine::Key::W, true);
    seconds(60.0f);
    engine::Input::injectKey(engine::Key::W, false);
    // Distance counts the whole ride, while the car's own z stays bounded because the road's group
    // is moved back. That is why more than 1500 driven and a z below 1500 can both hold.
    const float driven = manager.highwayMap.Distance();
    EXPECT_GT(driven, 1500.0f) << "a minute flat out";
    EXPECT_LT(std::fabs(car->transform().position().z), 1500.0f) << "the road shifted back under it";
    // No frame runs between reading the distance and reading the label, so both describe the same
    // moment. The pattern "0000" pads to at least four digits.
    const std::string shown = GameObject::find("distanceText")->getComponent<engine::Text>()->text();
    EXPECT_EQ(shown, "DISTANCE: " + formatNumber(static_cast<double>(driven), "0000") + " M");
    EXPECT_EQ(GameObject::find("closeOvertakesText")->getComponent<engine::Text>()->text(),
              "CLOSE OVERTAKES: 00");

    // Leaving the scene takes the road's view away from the cameras.
    engine.registerScene("Empty", [](engine::Scene&) -> engine::SceneBuild { co_return; });
    engine.loadSceneAsync("Empty");
    frames(3, kStep);
    // The hook is static and would outlive the road it asks about, so it has to be empty once the
    // scene is gone.
    EXPECT_FALSE(CarCameras::highwayRoadRotation);
}

TEST_F(GameManagerTest, PassingAStandingTrafficCarCloseByCountsOneCloseOvertakeOnTheHud) {
    GameManager& manager = play(LevelType::FreeOneWay, true, 0);
    ASSERT_FALSE(manager.aiCarPool.empty());
    GameObject& traffic = *manager.aiCarPool.back();
    // It stands still, its driver off: only the player moves.
    traffic.getComponent<CarAISystem>()->setEnabled(false);
    traffic.setActive(true);
    // Placed 2.3 to the side and 20 ahead: near enough to count as close, yet far enough for the
    // player to go by without touching it. The car is borrowed from the pool, which is still full
    // because the level asked for no traffic.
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
    // True here means that nothing went wrong, even though there was nothing to pay. False is kept
    // for an earning that could not be saved.
    EXPECT_TRUE(manager.endFreeRide());
    hud->HomeEvent();
    EXPECT_EQ(PrefsManager::money(), 100);
}

TEST_F(GameManagerTest, AnEarningRidePaysOnceInOneCommitAsItIsLeft) {
    PrefsManager::setMoney(100);
    GameManager& manager = play(LevelType::FreeOneWay, true);
    std::vector<int> shown;
    // Set after the opening balance, so that is not recorded. Each change adds an entry: a reward
    // paid in two parts, or paid again by a later ending, would make the list longer than one.
    PrefsManager::setMoneyChangedListener([&] { shown.push_back(PrefsManager::money()); });
    manager.highwayMap.setCloseOvertakes(3);
    engine::Input::injectKey(engine::Key::W, true);
    seconds(10.0f);
    engine::Input::injectKey(engine::Key::W, false);
    const int reward = manager.highwayMap.FreeRideHighwayReward();
    ASSERT_GT(reward, 3 * 10) << "the overtakes and some metres";
    // The ride is ended three ways in a row, by the home button, the restart button and a direct
    // call. The first pays, and the others must find the reward already settled.
    hud->HomeEvent();
    EXPECT_EQ(PrefsManager::money(), 100 + reward);
    hud->RestartEvent();
    EXPECT_TRUE(manager.endFreeRide());
    EXPECT_EQ(shown, std::vector<int>{100 + reward}) << "paid once, one change";
    // The listener holds a reference to the local vector, so it must be taken off before the test
    // returns.
    PrefsManager::setMoneyChangedListener({});
}

TEST_F(GameManagerTest, AWreckedEarningRideEndsOnTheSuccessPanelWithItsEarningsPaidOnce) {
    PrefsManager::setMoney(100);
    GameManager& manager = play(LevelType::FreeOneWay, true, 0);
    manager.highwayMap.setCloseOvertakes(2);
    // Read with no frame between it and the payout, so the distance cannot grow and the sums must
    // match exactly.
    const int reward = manager.highwayMap.FreeRideHighwayReward();
    ASSERT_TRUE(car->hooks.freeRidePayout);
    // Calls the hook that a wreck would use, so the payout is checked without having to crash the
    // car.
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
    // A failed save must not leave the reward in the balance held in memory either. It also must
    // not mark the ride as paid, or the second call below would have nothing to pay.
    EXPECT_EQ(PrefsManager::money(), 100) << "nothing half-paid";
    EXPECT_TRUE(manager.endFreeRide());
    EXPECT_EQ(PrefsManager::money(), 100 + reward);
}

// A task's countdown: time 0 ends in the first frame; a ready video offers 5 seconds once.
TEST_F(GameManagerTest, TimeOverOffersOneContinuationOfFiveSecondsWhenAVideoIsReady) {
    struct Case {
        bool ready;
        bool earned;
        bool continues;
    };
    // The three cases are no video, a video shown but not watched to its reward, and a video that
    // earns it. Only the last may extend the drive; the second uses up the offer and then fails
    // like the first.
    for (const Case c : {Case{false, false, false}, Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << "ready " << c.ready << ", earned " << c.earned);
        adverts->ready = c.ready;
        adverts->earnReward = c.earned;
        shape = [](Level& made) { made.checkpoint.time = 0; };
        GameManager& manager = play(LevelType::Checkpoint);
        RebirthPanel& rebirth = *RebirthPanel::instance;
        EXPECT_EQ(rebirth.pending(), c.ready) << "offered in the first frame";
        if (c.ready) {
            seconds(0.5f);
            EXPECT_EQ(rebirth.titleText->text(), "Add 5 seconds");
            rebirth.RebirthButton->onClick.invoke();
            frames(2, kStep);
        }
        EXPECT_EQ(manager.continuationUsed(), c.continues);
        if (c.continues) {
            EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "the drive goes on";
            // The extra time is 5 seconds, so after 4.8 the drive must still be on. The 1.0 that
            // follows brings it to 5.8, which covers the last 0.2 and the half second in which
            // time is brought to a stop. Without a continuation 0.6 is enough for that stop alone.
            seconds(4.8f);
            EXPECT_FALSE(manager.levelFailed.panel->activeSelf()) << "five more seconds";
            EXPECT_GT(MinimapBarManager::instance->time.bar->fillAmount(), 0.0f);
        }
        seconds(c.continues ? 1.0f : 0.6f);
        EXPECT_TRUE(failedWith("TIME IS UP"));
        EXPECT_EQ(manager.levelFailed.title->text(), "Checkpoint");
        EXPECT_FALSE(rebirth.pending()) << "no second offer";
        EXPECT_EQ(adverts->rewardedShown, c.ready ? 1 : 0);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
        // One adverts object serves all three cases, so its counter is cleared for the next.
        adverts->rewardedShown = 0;
    }
}

TEST_F(GameManagerTest, FinishNumeratorStopsTimeInHalfASecondOfRealTimeThenRuns) {
    GameManager& manager = play(LevelType::FreeRide);
    for (const float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        engine::Time::setTimeScale(scale);
        int ran = 0;
        // The routine runs up to its first wait as soon as it is started. With time already at 0
        // it has nothing to wait for, so the callback has run before any further frame.
        manager.startRoutine(manager.FinishNumerator([&] { ++ran; }));
        if (scale == 0.0f) {
            EXPECT_EQ(ran, 1) << "at once when time already stands";
            continue;
        }
        // The two waits bracket the half second: at 0.44 the callback must not have run and time
        // must still move, at 0.52 it has run and time stands.
        seconds(0.44f);
        EXPECT_EQ(ran, 0);
        EXPECT_GT(engine::Time::timeScale(), 0.0f);
        seconds(0.08f);
        EXPECT_EQ(ran, 1);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    }
}

TEST_F(GameManagerTest, FourSlidingWheelsInOneFrameScoreFourPoints) {
    shape = [](Level& made) {
        // The target is far above four points, so the score cannot complete the task while the
        // label is being checked.
        made.drift.driftScore = 1000;
        made.drift.time = 60;
    };
    GameManager& manager = play(LevelType::Drift);
    // Each call stands for one wheel and adds one point. No frame runs between them, so calls
    // within one frame must add up and not replace each other.
    for (int wheel = 0; wheel < 4; ++wheel)
        manager.Drift(false);
    EXPECT_EQ(manager.driftScoreText->text(), "+0004");
    EXPECT_TRUE(manager.driftScoreText->gameObject().activeSelf());
}

// Two wheels slide for `slide` seconds, then the chain is left to end; a contact during it loses it.
TEST_F(GameManagerTest, AChainIsBankedWhenItEndsCleanlyAndLostAfterAContact) {
    struct Case {
        float slide;
        bool contact;
        float bar;
        bool finish;
    };
    for (const Case c :
         {Case{0.6f, false, 0.6f, false}, Case{0.6f, true, 0.0f, false}, Case{1.0f, false, 1.0f, true}}) {
        SCOPED_TRACE(testing::Message() << c.slide << " s, contact " << c.contact);
        shape = [](Level& made) {
            made.drift.driftScore = 100;
            made.drift.time = 60;
            made.drift.finishPoint = {40.0f, 0.0f, 40.0f};
        };
        GameManager& manager = play(LevelType::Drift);
        // Adding a half before the cast rounds to the nearest frame, since a quotient just under
        // 30 would otherwise lose one. Two wheels give two points a frame: 0.6 s makes 30 frames
        // and 60 points, a bar of 0.6 against the target of 100; 1.0 s makes 50 frames and exactly
        // 100.
        for (int i = 0; i < static_cast<int>(c.slide / kStep + 0.5f); ++i) {
            manager.Drift(false);
            manager.Drift(false);
            frames(1, kStep);
        }
        if (c.contact) {
            manager.Drift(true);
            frames(1, kStep);
            EXPECT_EQ(manager.driftScoreText->color(), GameManager::kLostChain);
        }
        // Outlasts the pause that ends a chain. The bar then climbs at 0.2 a second, so the 5
        // seconds below are what a full bar needs.
        seconds(2.1f);
        const ImageBar& score = MinimapBarManager::instance->score;
        // Long enough for the bar to glide all the way.
        seconds(5.0f);
        EXPECT_NEAR(score.getValue(), c.bar, 0.02f);
        EXPECT_FALSE(manager.driftScoreText->gameObject().activeSelf()) << "the label hides";
        // The colour of a lost chain must be undone once the label hides, or the next chain would
        // start out looking lost.
        EXPECT_NE(manager.driftScoreText->color(), GameManager::kLostChain);
        EXPECT_EQ(manager.finishPoint->activeSelf(), c.finish) << "the target exactly reached counts";
    }
}

TEST_F(GameManagerTest, TheDriftTaskPaysOnceAtTheFinish) {
    PrefsManager::setMoney(0);
    shape = [](Level& made) {
        made.drift.driftScore = 10;
        made.drift.time = 60;
        made.drift.reward = 750;
        made.drift.finishPoint = {40.0f, 0.0f, 40.0f};
    };
    GameManager& manager = play(LevelType::Drift);
    // One wheel for ten frames gives ten points, just the target.
    for (int i = 0; i < 10; ++i) {
        manager.Drift(false);
        frames(1, kStep);
    }
    // The finish appears only after the banked chain's label has gone: not yet at 2.2 seconds, but
    // by 2.6.
    seconds(2.2f);
    EXPECT_FALSE(manager.finishPoint->activeSelf()) << "the banked chain's label still shows";
    seconds(0.4f);
    ASSERT_TRUE(manager.finishPoint->activeSelf());
    placeCar({40.0f, 0.0f, 41.0f});
    // Long enough for a second payment to show while the car goes on standing at the finish; the
    // balance must be 750, not 1500.
    seconds(6.0f);
    EXPECT_EQ(PrefsManager::money(), 750);
    EXPECT_EQ(chosen().drift.status(), LevelStatus::Completed);
}

TEST_F(GameManagerTest, TheCheckpointsArePassedInOrderAndTheLastIsTheFinish) {
    PrefsManager::setMoney(0);
    const std::vector<Vec3> points{{20.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 30.0f}, {-20.0f, 0.0f, 30.0f}};
    shape = [&](Level& made) {
        made.checkpoint.pointList = points;
        made.checkpoint.time = 60;
        made.checkpoint.reward = 300;
    };
    GameManager& manager = play(LevelType::Checkpoint);
    const ImageBar& score = MinimapBarManager::instance->score;
    EXPECT_FLOAT_EQ(score.getValue(), 0.0f) << "the score starts empty, not draining from full";
    EXPECT_EQ(manager.checkPoint->transform().position(), points[0]);
    placeCar(points[1]);
    seconds(0.5f);
    EXPECT_EQ(manager.checkPoint->transform().position(), points[0]) << "out of order counts nothing";
    // Together with the try at 1 m below, this brackets the reach of a checkpoint: 4 m is too far,
    // 1 m counts.
    placeCar(points[0] + Vec3{4.0f, 0.0f, 0.0f});
    seconds(0.5f);
    EXPECT_TRUE(manager.checkPoint->activeSelf()) << "4 m away is not there";
    placeCar(points[0] + Vec3{1.0f, 0.0f, 0.0f});
    seconds(0.5f);
    EXPECT_EQ(manager.checkPoint->transform().position(), points[1]);
    placeCar(points[1]);
    seconds(1.0f);
    EXPECT_FALSE(manager.checkPoint->activeSelf());
    ASSERT_TRUE(manager.finishPoint->activeSelf());
    EXPECT_EQ(manager.finishPoint->transform().position(), points[2]);
    // Two of the three points are worth 2/3 of the bar, which takes about 3.3 seconds at that
    // rate. By now 0.5 + 1.0 + 3.0 = 4.5 seconds have passed since the first point was reached.
    seconds(3.0f);  // the bar glides up at 0.2 a second
    EXPECT_NEAR(score.getValue(), 2.0f / 3.0f, 0.02f);
    EXPECT_EQ(PrefsManager::money(), 0);
    placeCar(points[2]);
    seconds(6.0f);
    EXPECT_EQ(PrefsManager::money(), 300) << "paid once";
    EXPECT_EQ(chosen().checkpoint.status(), LevelStatus::Completed);
}

TEST_F(GameManagerTest, TheHighwayFinishStandsTwentyMetresBeyondItsDistanceAndWantsItsOvertakes) {
    poolSize = 10;
    {
        shape = [](Level& made) {
            made.highway.distance = 1000;
            made.highway.time = 60;
        };
        GameManager& manager = play(LevelType::Highway);
        // Measured from the car, not from the origin: 1000 + 20 = 1020. The marker hangs on the
        // road's group, so this gap survives when the road is shifted back.
        EXPECT_NEAR(manager.finishPoint->transform().position().z - car->transform().position().z, 1020.0f,
                    0.01f);
        EXPECT_EQ(manager.finishPoint->transform().parent(), manager.highwayMap.partGroup.get());
    }
    // The task wants 5, so 5 and 4 test both sides of the limit. Traffic is 0 here to keep real
    // overtakes from changing the count set by hand.
    for (const int overtakes : {5, 4}) {
        SCOPED_TRACE(overtakes);
        PrefsManager::setMoney(0);
        shape = [](Level& made) {
            made.highway.distance = 1000;
            made.highway.time = 60;
            made.highway.closeTransition = 5;
            made.highway.reward = 400;
            made.highway.traffic = 0;
        };
        GameManager& manager = play(LevelType::Highway);
        manager.highwayMap.setCloseOvertakes(overtakes);
        placeCar(manager.finishPoint->transform().position() - Vec3{0.0f, 0.0f, 1.0f});
        seconds(6.0f);
        // Either sign of success is accepted, the panel or the payment; the balance is then
        // checked by itself for both cases.
        EXPECT_EQ(completedShown() || PrefsManager::money() == 400, overtakes == 5);
        EXPECT_EQ(failedWith("Not enough close overtakes."), overtakes == 4);
        EXPECT_EQ(PrefsManager::money(), overtakes == 5 ? 400 : 0);
    }
}

// The park task: one checkpoint, then the box, where all four wheels must stay for more than a second.
TEST_F(GameManagerTest, ParkingWinsOnlyWithAllFourWheelsInsideTheBoxForASecond) {
    PrefsManager::setMoney(0);
    const Vec3 box{30.0f, 0.0f, 30.0f};
    shape = [&](Level& made) {
        made.park.pointList = {{10.0f, 0.0f, 0.0f}};
        made.park.parkTemplate = {box, 0.0f, 3.0f, 6.0f};
        made.park.time = 60;
        made.park.reward = 500;
        made.park.traffic = 2;
    };
    GameManager& manager = play(LevelType::Park);
    int parked = 0;
    for (const CarAISystem* each : GameObject::findObjectsOfType<CarAISystem>())
        if (each->parked) {
            ++parked;
            // Adding 360 keeps the value positive, and the remainder by 180 treats both directions
            // across the point alike: headings of 90 and 270 both give 90, as 270 + 360 = 630
            // leaves 90.
            const float yaw = std::fmod(each->transform().eulerAngles().y + 360.0f, 180.0f);
            EXPECT_NEAR(yaw, 90.0f, 0.5f) << "turned across its point";
        }
    EXPECT_GE(parked, 2);
    EXPECT_LE(parked, 8) << "one per point";
    const GameObject* area = GameObject::find("PARK_AREA");
    // The lookup is repeated after the checkpoint because a hidden object cannot be found, so this
    // first result stays null.
    EXPECT_EQ(area, nullptr) << "hidden until the checkpoint";
    placeCar({10.0f, 0.0f, 0.0f});
    seconds(0.2f);
    area = GameObject::find("PARK_AREA");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->transform().position(), box);
    EXPECT_EQ(area->getComponent<FixedDistance>()->center.get(), manager.gpsPivot.get());
    const auto* animator = area->getComponent<engine::Animator>();
    // Half out of the box: never won.
    placeCar(box + Vec3{1.5f, 0.0f, 0.0f});
    seconds(2.0f);
    EXPECT_FALSE(animator->getBool("Active"));
    const engine::Transform* glow = area->transform().find("Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_FLOAT_EQ(glow->localScale().x, 0.0f) << "dark while a wheel is out";
    EXPECT_EQ(PrefsManager::money(), 0);
    placeCar(box);
    // Half a second is enough to light the box but not to win, which takes more than a second
    // inside it. The balance is read after the longer wait that follows.
    seconds(0.5f);
    EXPECT_TRUE(animator->getBool("Active"));
    EXPECT_FLOAT_EQ(glow->localScale().x, 1.0f) << "lit with all four inside";
    seconds(6.0f);
    EXPECT_EQ(PrefsManager::money(), 500);
    EXPECT_EQ(chosen().park.status(), LevelStatus::Completed);
}

// A wreck in a task: with a video ready the one repair by advert, then the second wreck ends the drive on
// the failure panel; without one the first does.
TEST_F(GameManagerTest, AWreckedCarIsRepairedOnceByAnAdvertThenTheNextWreckFailsTheTask) {
    for (const bool ready : {false, true}) {
        SCOPED_TRACE(ready);
        adverts->ready = ready;
        shape = [](Level& made) { made.checkpoint.time = 120; };
        GameManager& manager = play(LevelType::Checkpoint);
        // Stages a crash by hand: the car is given a speed of 50, fixedUpdate is called so that it
        // can take note of it, and the speed is cleared before the contact is reported, which then
        // looks like a dead stop. The order matters, as a contact without the noted speed would do
        // no such harm.
        const auto wreck = [&] {
            seconds(1.1f);  // out of the last contact's grace
            car->carRb->setVelocity({0.0f, 0.0f, 50.0f});
            car->fixedUpdate();
            car->carRb->setVelocity(Vec3::zero());
            car->onCollisionEnter({});
            // The health bar drains, then the car is wrecked.
            for (int i = 0; i < 600 && !RebirthPanel::instance->pending() && engine::Time::timeScale() > 0.0f;
                 ++i)
                frames(1, kStep);
            // Covers the half second in which a failed drive brings time to a stop, so that the
            // failure panel is up when it is checked.
            seconds(0.6f);
        };
        wreck();
        if (ready) {
            RebirthPanel& rebirth = *RebirthPanel::instance;
            ASSERT_TRUE(rebirth.pending());
            EXPECT_EQ(rebirth.titleText->text(), "Repair the car and keep driving?");
            rebirth.RebirthButton->onClick.invoke();
            frames(2, kStep);
            EXPECT_FALSE(manager.levelFailed.panel->activeSelf());
            EXPECT_FLOAT_EQ(car->health(), 100.0f);
            EXPECT_FALSE(manager.continuationUsed()) << "the repair is the car's own offer";
            wreck();
            EXPECT_FALSE(rebirth.pending()) << "one repair a visit";
        }
        EXPECT_TRUE(failedWith("Your car is wrecked."));
        EXPECT_EQ(manager.levelFailed.title->text(), "Checkpoint");
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    }
}

TEST_F(GameManagerTest, ATaskWhoseResultCannotBeSavedIsReportedAndStaysUndone) {
    testing_support::FailingDisk disk;
    engine::installSettings(engine::SettingsStore::openInFolder(dir.path()));
    PrefsManager::setMoney(100);
    shape = [](Level& made) {
        // With two points the first is the checkpoint and the second the finish, so reaching the
        // first is enough to bring up the finish marker.
        made.checkpoint.pointList = {{20.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 30.0f}};
        made.checkpoint.time = 60;
        made.checkpoint.reward = 300;
    };
    GameManager& manager = play(LevelType::Checkpoint);
    placeCar({20.0f, 0.0f, 0.0f});
    seconds(0.2f);
    ASSERT_TRUE(manager.finishPoint->activeSelf());
    // Writes are cut off only now, with the car one step from the finish, so the save that fails
    // is that of the result.
    disk.allowWrites(0);
    engine::log::Capture log;
    placeCar({20.0f, 0.0f, 30.0f});
    seconds(6.0f);
    EXPECT_TRUE(log.contains("could not be saved"));
    disk.allowWrites(testing_support::FailingDisk::unlimited);
    // The reward and the completed status have to fail together: the balance stays at 100 instead
    // of 400, and the task can still be done later.
    EXPECT_EQ(PrefsManager::money(), 100) << "nothing half-paid";
    EXPECT_EQ(chosen().checkpoint.status(), LevelStatus::InComplete);
}

}  // namespace
}  // namespace game

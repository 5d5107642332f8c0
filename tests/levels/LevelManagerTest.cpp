/*
 * Exercises LevelManager in a running engine: which level becomes active, how a started kind
 * reaches the driving scene, how a demo drive swaps the active level and gives it back, and how
 * the list is edited. Completion lives in the installed settings under each id, not in the Level
 * objects, so a test can store it through one Level and have the manager read it through another.
 * Stored completions must be in place before the manager is built when the starting level matters.
 * Loads take many frames, so tests ask for one and then step the engine until the loader has
 * settled.
 */
#include "levels/LevelManager.hpp"

#include <gtest/gtest.h>

#include "levels/LevelTestSupport.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "services/LoadingManager.hpp"
#include "support/EngineFixture.hpp"
#include "support/TempDir.hpp"

namespace game {
namespace {

using engine::GameObject;
using testing_support::EngineFixture;

// Builds levels in list order with just enough ids to test with: "A" gives level "A" with drift
// task "A_drift". The drift id lets a case complete a task without completing its level.
std::vector<Level> authored(std::initializer_list<const char*> ids) {
    std::vector<Level> levels;
    for (const char* id : ids) {
        // The reference is used only within this pass, since the next emplace_back may move the
        // elements.
        Level& level = levels.emplace_back();
        level.id = id;
        level.drift.id = std::string(id) + "_drift";
    }
    return levels;
}

// The Level here is thrown away; what stays is the status stored under its id, which any later
// Level with that id reads. It writes to the settings installed at the time of the call.
void complete(const char* id) {
    Level level;
    level.id = id;
    level.completed();
}

class LevelManagerTest : public EngineFixture {
  protected:
    // Each test gets its own folder, so completions stored by one cannot change the active level
    // of the next.
    LevelManagerTest() {
        engine::installSettings(engine::SettingsStore::openInFolder(dir.path()));
        frames(1);
    }
    // The body runs before the members are destroyed, so services are reset while the folder still
    // exists.
    ~LevelManagerTest() override { engine::resetServices(); }

    // Runs frames until the loader has switched to `scene` and its screen is gone.
    void untilLoaded(const std::string& scene) {
        // The limit turns a load that never ends into a failure instead of a hang. On a restart
        // the scene's name matches from the start, so the name alone proves nothing; the loader's
        // state and its canvas have to agree.
        for (int frame = 0; frame < 2000; ++frame) {
            frames(1);
            if (engine.activeScene().name() == scene && !engine.loading() &&
                !LoadingManager::instance->loadingCanvas->activeSelf())
                return;
        }
        // FAIL returns from this helper only; the calling test records the failure and carries on.
        FAIL() << "no load of " << scene;
    }

    testing_support::TempDir dir;
    testing_support::DrivingSceneCounter driving{engine};
};

TEST_F(LevelManagerTest, TheActiveLevelIsTheFirstWhoseOwnStatusIsNotCompleted) {
    struct Case {
        std::vector<const char*> completed;
        const char* expected;
    };
    // The first level in list order without a stored completion wins. With A and C done the search
    // passes A and stops at B; with B and C done it never leaves A.
    const Case cases[] = {
        {{}, "A"},         {{"A"}, "B"},
        {{"A", "C"}, "B"}, {{"A_drift"}, "A"},  // a done task does not complete its level
        {{"B", "C"}, "A"},
    };
    for (const Case& c : cases) {
        // A new store for each case, or the completions of the earlier cases would add up.
        engine::installSettings(engine::SettingsStore::openInMemory());
        for (const char* id : c.completed)
            complete(id);
        LevelManager& manager = testing_support::buildLevelManager(authored({"A", "B", "C"}));
        EXPECT_EQ(LevelManager::instance.get(), &manager);
        EXPECT_EQ(manager.activeLevel->id, c.expected);
        // The manager has to be gone before the next case builds its own, because a second one
        // beside it would remove itself.
        GameObject::destroy(manager.gameObject());
        frames(1);
    }
}

TEST_F(LevelManagerTest, WithEveryLevelCompletedTheActiveLevelStaysWhereItWas) {
    for (const char* id : {"A", "B", "C"})
        complete(id);
    LevelManager& manager = testing_support::buildLevelManager(authored({"A", "B", "C"}));
    EXPECT_EQ(manager.activeLevel->id, "C") << "at start the game stays on the last level";
    // Level B is set by hand to tell staying put from falling back to the last level, which would
    // give C here.
    manager.activeLevel = manager.levels[1];
    manager.UpdateActiveLevel();
    EXPECT_EQ(manager.activeLevel, manager.levels[1]);

    std::shared_ptr<Level> before = manager.activeLevel;
    // The active level is shared, so it outlives its place in the list.
    manager.levels.clear();
    manager.UpdateActiveLevel();
    EXPECT_EQ(manager.activeLevel, before) << "an empty list leaves it too";
}

TEST_F(LevelManagerTest, CompletingTheActiveLevelMovesOnAtTheNextUpdateOnly) {
    LevelManager& manager = testing_support::buildLevelManager(authored({"A", "B"}));
    // Completing only stores the status. The manager does not watch for it and still holds A until
    // it is asked to update.
    manager.activeLevel->completed();
    EXPECT_EQ(manager.activeLevel->id, "A");
    manager.UpdateActiveLevel();
    EXPECT_EQ(manager.activeLevel->id, "B");
}

TEST_F(LevelManagerTest, StartLevelModeRecordsTheKindAndLoadsTheDrivingSceneAndRestartReplaysIt) {
    LevelManager& manager = testing_support::buildLevelManager(authored({"A"}));
    manager.StartLevelMode(LevelType::Drift);
    EXPECT_EQ(manager.activeLevel->getActiveMode(), LevelType::Drift) << "set before the scene is built";
    // No frame has run since the start, so the kind is already recorded while the scene is still
    // to be built.
    EXPECT_EQ(driving.loads, 0);
    untilLoaded(LevelManager::kDrivingScene);
    EXPECT_EQ(driving.loads, 1);

    // The scene name does not change on a restart, so the rising count is what shows a real
    // reload.
    manager.RestartLevel();
    untilLoaded(LevelManager::kDrivingScene);
    EXPECT_EQ(driving.loads, 2);
    EXPECT_EQ(manager.activeLevel->getActiveMode(), LevelType::Drift);

    manager.StartLevelMode(LevelType::Null);
    untilLoaded(LevelManager::kDrivingScene);
    EXPECT_EQ(driving.loads, 3);
    EXPECT_EQ(manager.activeLevel->getActiveMode(), LevelType::Drift) << "Null keeps the previous kind";
}

TEST_F(LevelManagerTest, TheManagerSurvivesLoadsAndADuplicateRemovesItself) {
    LevelManager& manager = testing_support::buildLevelManager(authored({"A", "B"}));
    std::shared_ptr<Level> active = manager.activeLevel;
    // These differ from a new level's 30 and false, so a level that had been rebuilt would be
    // noticed.
    active->freeRideTrafficDensity = 44;
    active->freeRideEarningMoney = true;
    // Building this scene creates a second manager while the first is alive. The co_return makes
    // the lambda the coroutine that a scene build must be.
    engine.registerScene("WithSecondManager", [](engine::Scene&) -> engine::SceneBuild {
        testing_support::buildLevelManager(authored({"X", "Y"}));
        co_return;
    });

    manager.StartLevelMode(LevelType::Park);
    untilLoaded(LevelManager::kDrivingScene);
    LoadingManager::instance->LoadScene("WithSecondManager", false, false);
    untilLoaded("WithSecondManager");

    EXPECT_EQ(LevelManager::instance.get(), &manager);
    // Counted as well, because the instance could still point to the first manager with a second
    // one left in the scene.
    EXPECT_EQ(GameObject::findObjectsOfType<LevelManager>(true).size(), 1u)
        << "the newcomer's object is gone";
    EXPECT_EQ(manager.activeLevel, active);
    EXPECT_EQ(manager.levelCount(), 2);
    EXPECT_EQ(active->getActiveMode(), LevelType::Park);
    EXPECT_EQ(active->freeRideTrafficDensity, 44);
    EXPECT_TRUE(active->freeRideEarningMoney);
}

// A demo drive plays a copy of the active level: the kind it drives, earning nothing, while the player's
// level keeps its kind and free-ride choices and comes back whole when the demo ends.
TEST_F(LevelManagerTest, ADemoDrivePlaysACopyAndThePlayersLevelComesBackAsItWas) {
    LevelManager& manager = testing_support::buildLevelManager(authored({"A", "B"}));
    std::shared_ptr<Level> player = manager.activeLevel;
    player->startingMode(LevelType::Park);
    player->freeRideTrafficDensity = 12;
    player->freeRideEarningMoney = true;

    manager.StartDemoDrive(LevelType::FreeOneWay);
    // Ignored while the first demo runs, so the kind checked below is still FreeOneWay.
    manager.StartDemoDrive(LevelType::FreeRide);  // one demo at a time
    // A different object with the same id shows a copy. This is an ASSERT because the checks after
    // it mean nothing if both are one object.
    ASSERT_NE(manager.activeLevel, player);
    EXPECT_EQ(manager.activeLevel->id, player->id);
    EXPECT_EQ(manager.activeLevel->getActiveMode(), LevelType::FreeOneWay);
    EXPECT_EQ(manager.activeLevel->freeRideTrafficDensity, 12);
    EXPECT_FALSE(manager.activeLevel->freeRideEarningMoney);
    untilLoaded(LevelManager::kDrivingScene);
    EXPECT_EQ(driving.loads, 1);

    const std::shared_ptr<Level> demo = manager.activeLevel;
    manager.EndDemoDrive();
    EXPECT_EQ(manager.activeLevel, player);
    EXPECT_EQ(player->getActiveMode(), LevelType::Park);
    EXPECT_EQ(player->freeRideTrafficDensity, 12);
    EXPECT_TRUE(player->freeRideEarningMoney);
    EXPECT_EQ(manager.levels[0], player);
    // One owner is the local pointer. The other is held elsewhere, as activeLevel already points
    // to the player's level again.
    EXPECT_EQ(demo.use_count(), 2) << "kept for what of the demo's scene still holds it";
    // Ending with no demo running must not disturb the player's level.
    manager.EndDemoDrive();
    EXPECT_EQ(manager.activeLevel, player);
}

TEST_F(LevelManagerTest, WithoutASceneLoaderTheKindIsStillRecordedAndTheGapLogged) {
    // The loader is removed and a frame run before the start, so the manager finds no loader to
    // hand the scene to.
    GameObject::destroy(LoadingManager::instance->gameObject());
    frames(1);
    LevelManager& manager = testing_support::buildLevelManager(authored({"A"}));
    engine::log::Capture log;
    manager.StartLevelMode(LevelType::Checkpoint);
    EXPECT_EQ(manager.activeLevel->getActiveMode(), LevelType::Checkpoint);
    EXPECT_TRUE(log.contains(LevelManager::kDrivingScene));
}

TEST_F(LevelManagerTest, TheListCanBeEditedAndNumbered) {
    LevelManager& manager = testing_support::buildLevelManager(authored({"A", "B"}));
    // Indexes start at 0 and numbers at 1: getLevel(1) is B, whose number is 2. That leaves 0 free
    // to mean a level that is not in the list, and an index past the end gives null.
    EXPECT_EQ(manager.findLevelNo(*manager.getLevel(1)), 2);
    Level stranger;
    EXPECT_EQ(manager.findLevelNo(stranger), 0);
    EXPECT_EQ(manager.getLevel(2), nullptr);

    // A new level goes to the end of the list and arrives with ids of its own, for itself and its
    // highway task, so its completion has a key to be stored under.
    std::shared_ptr<Level> added = manager.newLevel();
    EXPECT_EQ(manager.levelCount(), 3);
    EXPECT_EQ(manager.findLevelNo(*added), 3);
    EXPECT_FALSE(added->id.empty());
    EXPECT_FALSE(added->highway.id.empty());

    manager.deleteLevel(stranger);
    EXPECT_EQ(manager.levelCount(), 3);
    // Numbers are positions, not stored values: with A gone, B moves to index 0 and the added
    // level goes from 3 to 2.
    manager.deleteLevel(*manager.getLevel(0));
    EXPECT_EQ(manager.getLevel(0)->id, "B");
    EXPECT_EQ(manager.findLevelNo(*added), 2);
}

}  // namespace
}  // namespace game

/*
 * Covers the status rules that a level and its four tasks share as LevelRecords, and what
 * completing one does to the saved settings and the player's money. Status is read from the store
 * under the record's id each time, so tests can change the store behind a record and see its
 * status follow. A completion writes the scrambled status and pays the reward together, or does
 * neither. The last tests cover fresh ids and the mode a level is started in.
 */
#include "levels/Level.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "core/Encryption.hpp"
#include "core/PrefsManager.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "support/FailingDisk.hpp"
#include "support/TempDir.hpp"

namespace game {
namespace {

class LevelTest : public ::testing::Test {
  protected:
    LevelTest() {
        // Several tests provoke logged errors on purpose, so the echo is off for the test and
        // restored in the destructor.
        engine::log::setEchoToStderr(false);
        engine::installSettings(engine::SettingsStore::openInFolder(dir.path()));
        level.id = "level_a";
        level.reward = 2000;
        level.checkpoint.id = "level_a_checkpoint";
        level.drift.id = "level_a_drift";
        level.park.id = "level_a_park";
        level.highway.id = "level_a_highway";
    }
    ~LevelTest() override {
        engine::resetServices();
        engine::log::setEchoToStderr(true);
    }

    // The level itself and each of its tasks, as the records that share the status rules.
    std::vector<LevelRecord*> records() {
        // Pointers into the fixture's own level, so changes made through them are seen by the
        // tests. The base type lets one loop put all five through the same checks.
        return {&level, &level.checkpoint, &level.drift, &level.park, &level.highway};
    }

    testing_support::TempDir dir;
    Level level;
};

TEST_F(LevelTest, AFreshSaveReadsEveryRecordInCompleteAndWritesNothing) {
    for (LevelRecord* record : records()) {
        EXPECT_EQ(record->status(), LevelStatus::InComplete) << record->id;
        EXPECT_FALSE(engine::settings().hasKey(record->id)) << "reading creates no key";
    }
    EXPECT_FALSE(level.CheckStatus());
}

TEST_F(LevelTest, CompletionIsStoredScrambledUnderTheIdAndSurvivesReopening) {
    for (LevelRecord* record : records()) {
        record->completed();
        const std::string stored = engine::settings().getString(record->id);
        EXPECT_NE(stored, "Completed") << record->id;
        // Nine letters and 45 fillers make 54 characters, which comes to five fillers for each
        // letter.
        EXPECT_EQ(stored.size(), 9u + 45u) << "nine letters and their fillers";
        EXPECT_EQ(Encryption::Decrypt(stored), "Completed");
    }
    // A new store on the same folder has only what was written to disk, so a status kept just in
    // memory would be lost here.
    engine::installSettings(engine::SettingsStore::openInFolder(dir.path()));
    for (LevelRecord* record : records())
        EXPECT_EQ(record->status(), LevelStatus::Completed) << record->id;
}

TEST_F(LevelTest, OnlyAScrambledExactCompletedReadsCompleted) {
    // The stored text must unscramble to exactly "Completed": another case or a trailing space is
    // enough to read as InComplete, and so is text that was never scrambled.
    const std::pair<std::string, LevelStatus> cases[] = {
        {Encryption::Encrypt("Completed"), LevelStatus::Completed},
        {"Completed", LevelStatus::InComplete},  // written by hand, not scrambled
        {Encryption::Encrypt("completed"), LevelStatus::InComplete},
        {Encryption::Encrypt("Completed "), LevelStatus::InComplete},
        {Encryption::Encrypt("InComplete"), LevelStatus::InComplete},
        {"", LevelStatus::InComplete},
        {"\xff\xfe garbage", LevelStatus::InComplete},
    };
    for (const auto& [stored, expected] : cases) {
        // Written past completed(), straight under the drift id. Each case overwrites the one
        // before it.
        engine::settings().setString(level.drift.id, stored);
        EXPECT_EQ(level.drift.status(), expected) << "stored: " << stored;
    }
}

TEST_F(LevelTest, CompletingATaskPaysItsRewardOnEveryCallAndMarksIt) {
    level.park.reward = 500;
    PrefsManager::setMoney(1000);
    level.park.completed();
    EXPECT_EQ(PrefsManager::money(), 1500);
    EXPECT_EQ(level.park.status(), LevelStatus::Completed);
    EXPECT_EQ(level.checkpoint.status(), LevelStatus::InComplete) << "other tasks have their own keys";
    // Completing does not look at the status first, so a repeat pays again: 1000, then 1500, then
    // 2000. Callers that want one payment have to check the status themselves.
    level.park.completed();
    EXPECT_EQ(PrefsManager::money(), 2000);
}

TEST_F(LevelTest, ARewardNearTheLargestMoneyStopsThere) {
    constexpr int most = std::numeric_limits<int>::max();
    // With 1000 left to the largest int, a reward of 5000 would overflow by 4000. The sum stops at
    // the limit instead, and the result is still true because it reports the saved completion, not
    // the amount paid.
    level.highway.reward = 5000;
    PrefsManager::setMoney(most - 1000);
    EXPECT_TRUE(level.highway.completed());
    EXPECT_EQ(PrefsManager::money(), most);
    EXPECT_TRUE(level.highway.completed());
    EXPECT_EQ(PrefsManager::money(), most);
}

TEST_F(LevelTest, ACompletionThatCannotBeSavedStoresAndPaysNothingAndSaysSo) {
    testing_support::FailingDisk disk;
    // Opened again once the failing disk is in place, so that this store is the one working
    // against it.
    engine::installSettings(engine::SettingsStore::openInFolder(dir.path()));
    PrefsManager::setMoney(1000);
    for (LevelRecord* record : {static_cast<LevelRecord*>(&level), static_cast<LevelRecord*>(&level.drift)}) {
        // Taken for each record, since the level's successful completion has already raised the
        // money when the drift task's turn comes.
        const int before = PrefsManager::money();
        testing_support::atEveryPointOfFailure(
            disk, [&] { return record->completed(); },
            [&](bool stored) {
                // A separate reader sees what is in the folder, not what the installed store
                // remembers. Key and money must agree at every point of failure: both changed or
                // neither.
                auto reader = engine::SettingsStore::openInFolder(dir.path());
                EXPECT_EQ(reader->hasKey(record->id), stored) << record->id;
                EXPECT_EQ(PrefsManager::money(), stored ? before + record->reward : before);
            });
    }
    engine::installSettings(nullptr);  // closed while the disk is there
}

TEST_F(LevelTest, TheLevelCountsAsDoneOnlyWithAllFourTasksAndCompletesOnItsOwn) {
    // Drift is left for last, so three done tasks are shown not to be enough before the fourth
    // tips the result.
    for (LevelRecord* task :
         std::initializer_list<LevelRecord*>{&level.checkpoint, &level.highway, &level.park}) {
        task->completed();
        EXPECT_FALSE(level.CheckStatus()) << "after " << task->id;
    }
    level.drift.completed();
    EXPECT_TRUE(level.CheckStatus());
    EXPECT_EQ(level.status(), LevelStatus::InComplete)
        << "the four tasks do not complete the level by themselves";

    // Read after the tasks have paid, so the difference of 2000 is the level's own reward alone.
    const int before = PrefsManager::money();
    level.completed();
    EXPECT_EQ(level.status(), LevelStatus::Completed);
    EXPECT_EQ(PrefsManager::money(), before + 2000);
}

TEST_F(LevelTest, ARecordWithoutAnIdStoresAndPaysNothing) {
    CheckPoint task;
    task.reward = 300;
    engine::log::Capture log;
    // With no id there is no key to store under, so the call reports failure, leaves the money at
    // a fresh save's 0 and logs the reason.
    EXPECT_FALSE(task.completed());
    EXPECT_EQ(PrefsManager::money(), 0);
    EXPECT_FALSE(engine::settings().hasKey(""));
    EXPECT_EQ(task.status(), LevelStatus::InComplete);
    EXPECT_FALSE(log.lines().empty());
}

TEST_F(LevelTest, NewRecordsTakeFreshDigitIdsAndAuthoredIdsStay) {
    Level first, second;
    // Set before ensureIds, which fills only the empty ids. This one is therefore left out of the
    // fresh ids collected below.
    first.drift.id = "authored";
    first.ensureIds();
    second.ensureIds();
    EXPECT_EQ(first.drift.id, "authored");
    std::vector<std::string> ids = {first.id,         first.checkpoint.id, first.park.id,
                                    first.highway.id, second.id,           second.checkpoint.id,
                                    second.drift.id,  second.park.id,      second.highway.id};
    for (const std::string& id : ids) {
        EXPECT_FALSE(id.empty());
        EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
        EXPECT_NE(id.front(), '0') << id;
    }
    // Sorting puts equal ids side by side, so finding no adjacent pair means all nine differ. Two
    // records with one id would share a status.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "every fresh id is its own key";
}

TEST_F(LevelTest, TheActiveModeStartsAtNullAndKeepsTheKindStarted) {
    EXPECT_EQ(level.getActiveMode(), LevelType::Null);
    level.startingMode(LevelType::Highway);
    EXPECT_EQ(level.getActiveMode(), LevelType::Highway);
    EXPECT_EQ(static_cast<int>(LevelType::FreeRide), 3) << "kinds are compared by value";
    // A new level starts at 30 cars, which the level panel shows as 60%, and with free-ride
    // earning off.
    EXPECT_EQ(level.freeRideTrafficDensity, 30);
    EXPECT_FALSE(level.freeRideEarningMoney);
}

}  // namespace
}  // namespace game

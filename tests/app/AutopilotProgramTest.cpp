// The game's own driver at the wheel of whole runs: headless, fixed frame time, real physics, started
// from the level panel by an input script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "autopilot/Unstick.hpp"
#include "core/Encryption.hpp"
#include "core/SaveKeys.hpp"
#include "levels/LevelType.hpp"
#include "platform/store/SettingsStore.hpp"
#include "support/ProgramRun.hpp"
#include "support/SavedMoney.hpp"
#include "support/TempDir.hpp"

namespace {

using testing_support::count;

struct AutopilotRun {
    testing_support::TempDir dir;
    testing_support::ProgramRun run;

    explicit AutopilotRun(const std::string& script) {
        const std::filesystem::path file = dir.path() / "script.txt";
        std::ofstream(file) << script;
        run = testing_support::runProgram("--headless --ads none --autopilot --script " + file.string() +
                                          " --data-dir " + dir.path().string());
    }
};

// Level 1's checkpoint task has 120 s; the script leaves the drive running well past that, so a lost race
// would show as time over.
TEST(AutopilotProgram, WinsLevelOnesCheckpointRaceInTimeAndIsPaidOnce) {
    const AutopilotRun ride("5.0 click levelButton\n5.5 click checkpointButton\n140 quit\n");
    ASSERT_EQ(ride.run.status, 0) << ride.run.output;
    EXPECT_EQ(count(ride.run.output, "Level Completed: Checkpoint Reward: 300"), 1u) << ride.run.output;
    EXPECT_EQ(ride.run.output.find("adverts:"), std::string::npos)
        << "no time-over offer: " << ride.run.output;
    EXPECT_EQ(testing_support::savedMoney(ride.dir.path()), 300);
}

struct TaskRun {
    int level;         // 1-based
    const char* kind;  // as the result's log line names it
    const char* key;   // the task's record in the level content, and its button on the level panel
};

std::string printTo(const TaskRun& task) {
    return "Level" + std::to_string(task.level) + task.kind;
}

class AutopilotTask : public testing::TestWithParam<TaskRun> {
  protected:
    static nlohmann::json levels() {
        std::ifstream in(std::string(REDLINE_SOURCE_RESOURCES) + "/content/levels.json");
        return nlohmann::json::parse(in)["levels"];
    }
};

// From the level panel, with the levels before it done: the task is won before a tenth of its time is
// left, and paid once. The parked cars and the traffic are drawn from a fixed seed, so a run is the same
// every time.
TEST_P(AutopilotTask, WinsTheTaskFromTheLevelPanelWithTimeToSpareAndIsPaidOnce) {
    const TaskRun task = GetParam();
    const nlohmann::json all = levels();
    ASSERT_LE(static_cast<std::size_t>(task.level), all.size());
    const nlohmann::json& record = all[static_cast<std::size_t>(task.level - 1)][task.key];
    testing_support::TempDir dir;
    {
        auto store = engine::SettingsStore::open(dir.path() / "prefs.sqlite");
        for (int done = 0; done + 1 < task.level; ++done)
            store->setString(
                game::SaveKeys::status(all[static_cast<std::size_t>(done)]["id"].get<std::string>()),
                game::Encryption::Encrypt(game::levelStatusName(game::LevelStatus::Completed)));
    }
    const int limit = record["time"].get<int>();
    const int reward = record["reward"].get<int>();
    // The drive starts about a second after the click; the success panel takes a few more to pay.
    const double quit = 6.5 + 0.9 * limit + 4.0;
    const std::filesystem::path script = dir.path() / "script.txt";
    std::ofstream(script) << "5.0 click levelButton\n5.5 click " << task.key << "Button\n"
                          << quit << " quit\n";
    const testing_support::ProgramRun run =
        testing_support::runProgram("--headless --ads none --autopilot --seed 1 --script " + script.string() +
                                    " --data-dir " + dir.path().string());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string paid =
        "Level Completed: " + std::string(task.kind) + " Reward: " + std::to_string(reward);
    EXPECT_EQ(count(run.output, paid), 1u) << run.output;
    EXPECT_EQ(testing_support::savedMoney(dir.path()), reward);
}

INSTANTIATE_TEST_SUITE_P(FirstLevels, AutopilotTask,
                         testing::Values(TaskRun{1, "Park", "park"}, TaskRun{1, "Drift", "drift"},
                                         TaskRun{2, "Park", "park"}, TaskRun{2, "Drift", "drift"}),
                         [](const testing::TestParamInfo<TaskRun>& info) { return printTo(info.param); });

// Pressing on against something, the driver backs off with the wheels the other way, then drives on;
// moving, or holding still with the hand brake, it never does.
TEST(AutopilotUnstick, BacksOffOnlyWhenPressingOnAndGoingNowhere) {
    constexpr float kFrame = 1.0f / 60.0f;
    game::DriverInput onwards;
    onwards.pedal = 1.0f;
    onwards.steering = 0.5f;
    game::DriverInput hold;
    hold.handBrake = true;
    struct Case {
        const char* what;
        float speed;
        game::DriverInput planned;
    };
    for (const Case& still :
         {Case{"driving along", 5.0f, onwards}, Case{"held by the hand brake", 0.0f, hold}}) {
        game::Unstick unstick;
        for (int frame = 0; frame < 600; ++frame)
            EXPECT_EQ(unstick.filter(still.speed, kFrame, still.planned).pedal, still.planned.pedal)
                << still.what;
    }
    game::Unstick unstick;
    const auto after = [&](float seconds) {
        game::DriverInput given;
        for (float t = 0.0f; t < seconds; t += kFrame)
            given = unstick.filter(0.0f, kFrame, onwards);
        return given;
    };
    EXPECT_EQ(after(game::Unstick::kStuckAfter - 0.1f).pedal, 1.0f) << "not yet";
    const game::DriverInput backing = after(0.3f);
    EXPECT_LT(backing.pedal, 0.0f) << "from a standstill the pedal pressed back reverses";
    EXPECT_LT(backing.steering, 0.0f);
    EXPECT_LT(after(game::Unstick::kBackOff - 0.4f).pedal, 0.0f);
    EXPECT_EQ(after(0.3f).pedal, 1.0f) << "then on as planned";
}

// A minute on the one-way highway among its traffic, then home by the HUD: no wreck or result panel is in
// the way, and the ride's earnings show it kept going along the road.
TEST(AutopilotProgram, CruisesAHighwayFreeRideForAMinuteWithoutAWreck) {
    const AutopilotRun ride(
        "5.0 click levelButton\n5.5 click freeOneWayButton\n66 click HomeButton\n68 quit\n");
    ASSERT_EQ(ride.run.status, 0) << ride.run.output;
    EXPECT_NE(ride.run.output.find("Starting Mode: FreeOneWay"), std::string::npos) << ride.run.output;
    EXPECT_EQ(ride.run.output.find("could not be clicked"), std::string::npos) << ride.run.output;
    EXPECT_EQ(ride.run.output.find("Level Completed"), std::string::npos) << ride.run.output;
    // 0.25 a metre: at least 1 km in the minute, even stuck behind traffic for a while.
    EXPECT_GE(testing_support::savedMoney(ride.dir.path()), 250);
}

}  // namespace

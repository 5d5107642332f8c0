// The game's own driver at the wheel of whole runs: headless, fixed frame time, real physics, started
// from the level panel by an input script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ProgramRun.hpp"
#include "support/SavedMoney.hpp"
#include "support/TempDir.hpp"

namespace {

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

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

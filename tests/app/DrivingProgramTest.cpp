// Every button of the level panel, played by an input script headless: each leads into the driving
// scene of its kind and drives a minute of it with its traffic, then home to the garage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ProgramRun.hpp"
#include "support/SavedMoney.hpp"
#include "support/TempDir.hpp"

namespace {

struct Ride {
    const char* button;
    const char* kind;
    // The level panel starts with earning on, so the highway free rides pay as they are left.
    bool pays;
};

class DrivingProgram : public ::testing::TestWithParam<Ride> {};

// Flat out for a minute with a swerve now and then, then home: by the HUD's button while the drive goes
// on, or by the result panel's once a wreck or the clock has ended it. One of the two is not there, and
// the script says so.
std::string script(const char* button) {
    return std::string("5.0 click levelButton\n5.5 click ") + button +
           "\n9.0 press W\n20 press A\n20.6 release A\n40 press D\n40.6 release D\n69 release W\n"
           "69.5 click HomeButton\n70 click home\n73 quit\n";
}

using testing_support::count;

TEST_P(DrivingProgram, AMinuteOfTheKindWithTrafficThenHome) {
    const Ride& ride = GetParam();
    testing_support::TempDir dir;
    const std::filesystem::path file = dir.path() / "ride.txt";
    std::ofstream(file) << script(ride.button);
    const testing_support::ProgramRun run = testing_support::runProgram(
        "--headless --ads none --script " + file.string() + " --data-dir " + dir.path().string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(count(run.output, "could not be clicked"), 1u) << run.output;
    EXPECT_NE(run.output.find(std::string("Starting Mode: ") + ride.kind), std::string::npos) << run.output;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("error:") == std::string::npos) continue;
        EXPECT_NE(line.find("click"), std::string::npos) << line;
    }
    EXPECT_EQ(run.output.find("traffic pool ran out"), std::string::npos) << run.output;
    const std::size_t drive = run.output.find("scene loaded: Scene");
    ASSERT_NE(drive, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("scene loaded: Garage", drive), std::string::npos) << "home again";

    const int money = testing_support::savedMoney(dir.path());
    if (ride.pays)
        EXPECT_GT(money, 50) << "the ride's distance was paid: 200 m at least";
    else
        EXPECT_EQ(money, 0);
}

INSTANTIATE_TEST_SUITE_P(
    LevelPanel, DrivingProgram,
    ::testing::Values(Ride{"freeRideButton", "FreeRide", false}, Ride{"freeOneWayButton", "FreeOneWay", true},
                      Ride{"freeTwoWayButton", "FreeTwoWay", true},
                      Ride{"checkpointButton", "Checkpoint", false}, Ride{"parkButton", "Park", false},
                      Ride{"driftButton", "Drift", false}, Ride{"highwayButton", "Highway", false}),
    [](const ::testing::TestParamInfo<Ride>& info) { return std::string(info.param.kind); });

}  // namespace

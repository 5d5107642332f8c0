/*
 * Fills in LevelCheckRow records by hand and checks the two functions that use them:
 * wonWithMargin, which decides whether a win counts, and levelCheckTable, which prints the rows
 * and a closing summary. No level is driven, so times and counters can be set right at the edges.
 */
#include "app/LevelCheck.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace app {
namespace {

using game::LevelType;

// The money, overtake and drift counters are left at their defaults; a test sets those its kind of
// task needs.
LevelCheckRow row(LevelType kind, bool won, float taken, int limit) {
    LevelCheckRow made;
    made.level = 2;
    made.kind = kind;
    made.won = won;
    made.outcome = won ? "won" : "TIME IS UP";
    made.taken = taken;
    made.limit = limit;
    return made;
}

TEST(LevelCheck, AWinCountsOnlyWithATenthOfItsTimeLeft) {
    struct Case {
        bool won;
        float taken;
        bool counts;
    };
    // With a limit of 100, a time of 90.0 leaves exactly a tenth and counts, while 90.5 leaves 9.5
    // and does not. A loss never counts, however early it came.
    for (const Case& c : {Case{true, 90.0f, true}, Case{true, 90.5f, false}, Case{true, 10.0f, true},
                          Case{false, 10.0f, false}}) {
        EXPECT_EQ(wonWithMargin(row(LevelType::Park, c.won, c.taken, 100)), c.counts) << c.taken;
    }
}

TEST(LevelCheck, TheTableShowsEachTaskWithItsOwnCountersAndTheRunsSpeed) {
    LevelCheckRow highway = row(LevelType::Highway, true, 45.4f, 120);
    highway.money = 350;
    highway.closeOvertakes = 4;
    highway.overtakesNeeded = 3;
    LevelCheckRow drift = row(LevelType::Drift, false, 120.2f, 120);
    drift.driftPoints = 812.6f;
    drift.driftNeeded = 1500;
    // The checkpoint run is won with 5 s of 120 left, less than the 12 s needed. With the drift
    // lost, only the highway counts, hence "1 of 3" in the summary.
    const std::vector<LevelCheckRow> rows = {highway, drift, row(LevelType::Checkpoint, true, 115.0f, 120)};
    std::istringstream table(levelCheckTable(rows, 7, 1600.0, 10.0));
    std::vector<std::string> lines;
    for (std::string line; std::getline(table, line);)
        lines.push_back(line);
    // A heading, three rows and the summary; the indexes below rely on this order.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0].find("close overtakes"), std::string::npos);
    for (const char* part : {"Highway", "won", "45.4 / 120", "350", "4 / 3"})
        EXPECT_NE(lines[1].find(part), std::string::npos) << part << " in " << lines[1];
    EXPECT_EQ(lines[1].find("/ 0"), std::string::npos) << "no drift column on the highway: " << lines[1];
    // The 812.6 drift points are shown rounded, as 813.
    for (const char* part : {"Drift", "TIME IS UP", "120.2 / 120", "813 / 1500"})
        EXPECT_NE(lines[2].find(part), std::string::npos) << part << " in " << lines[2];
    EXPECT_NE(lines[3].find("under 10% time left"), std::string::npos) << lines[3];
    // The speed is the driven time over the time it took: 1600 / 10 gives 160x.
    for (const char* part : {"1 of 3", "seed 7", "1600 s", "10.0 s", "160x"})
        EXPECT_NE(lines[4].find(part), std::string::npos) << part << " in " << lines[4];
}

}  // namespace
}  // namespace app

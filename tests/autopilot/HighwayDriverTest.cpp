#include "autopilot/HighwayDriver.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using game::HighwayCar;
using game::HighwayDriver;
using game::HighwayPlan;
using game::HighwayView;

constexpr float kCruise = 140.0f / 3.6f;
constexpr float kTruck = 70.0f / 3.6f;

// Ids only tell the cars apart.
const int kIds[4] = {};

HighwayCar car(int n, float x, float along, float speed = kTruck) {
    return {&kIds[n], x, along, speed, speed};
}

// A one-way road of four 3.5 m lanes; the player at full speed.
HighwayView oneWay(float x, std::vector<HighwayCar> traffic) {
    HighwayView view;
    view.x = x;
    view.speed = kCruise;
    view.cruise = kCruise;
    view.leftmost = -5.8f;
    view.rightmost = 5.8f;
    view.lanes = {-5.25f, -1.75f, 1.75f, 5.25f};
    view.traffic = std::move(traffic);
    return view;
}

HighwayView seeking(HighwayView view, int lacking = 1) {
    view.passesLacking = lacking;
    view.finishAhead = 2000.0f;
    view.finishX = 1.75f;
    return view;
}

// The plan points into the view, which must outlive it.
HighwayPlan planned(const HighwayView& view) {
    HighwayDriver driver;
    return driver.plan(view);
}

TEST(HighwayDriver, BrakesForTheCarItPassesUntilItIsOnTheLineBesideIt) {
    struct Case {
        float playerX;
        bool slows;
    };
    // The car in the lane right of the centre line, 20 m ahead; its close lines are at -0.45 and 3.95.
    for (const Case c : {Case{1.75f, true}, Case{3.0f, true}, Case{3.95f, false}, Case{-0.45f, false}}) {
        const HighwayView view = seeking(oneWay(c.playerX, {car(0, 1.75f, 20.0f)}));
        const HighwayPlan plan = planned(view);
        ASSERT_TRUE(plan.passing) << c.playerX;
        EXPECT_NEAR(std::fabs(plan.aimX - 1.75f), 2.2f, 1e-4f) << c.playerX;
        EXPECT_EQ(plan.wanted < kCruise - 5.0f, c.slows) << c.playerX << " wants " << plan.wanted;
    }
}

TEST(HighwayDriver, PassesOnTheSideWhereNoOtherCarDrivesOnTheLine) {
    // The passed car's right line is taken by a car in the lane beyond it, just past it.
    const HighwayView view = seeking(oneWay(3.0f, {car(0, 1.75f, 40.0f), car(1, 5.25f, 45.0f, 26.0f)}));
    const HighwayPlan plan = planned(view);
    ASSERT_TRUE(plan.passing);
    EXPECT_EQ(plan.passing->id, &kIds[0]);
    EXPECT_NEAR(plan.aimX, 1.75f - 2.2f, 1e-4f);
    // On the way across, the car brakes for the one it passes.
    EXPECT_LT(plan.wanted, kCruise);
}

TEST(HighwayDriver, OnATwoWayRoadPassesStayRightOfTheCentreLine) {
    HighwayView view = seeking(oneWay(1.75f, {car(0, 1.75f, 50.0f), car(1, -1.75f, 30.0f, -kTruck)}));
    view.leftmost = 1.2f;
    view.lanes = {1.75f, 5.25f};
    const HighwayPlan plan = planned(view);
    ASSERT_TRUE(plan.passing);
    EXPECT_EQ(plan.passing->id, &kIds[0]) << "oncoming traffic is never passed";
    EXPECT_NEAR(plan.aimX, 1.75f + 2.2f, 1e-4f);
}

TEST(HighwayDriver, NeverMovesAcrossACarBesideIt) {
    // A pass to the right, with a car alongside in between.
    const HighwayPlan plan = planned(seeking(oneWay(-1.75f, {car(0, 5.25f, 60.0f), car(1, 1.75f, 1.0f)})));
    EXPECT_LE(plan.aimX, 1.75f - 2.2f + 1e-4f);
}

TEST(HighwayDriver, ChangesToTheLaneWithMoreRoomAheadWhenItIsClear) {
    struct Case {
        const char* what;
        std::vector<HighwayCar> traffic;
        float aimX;
    };
    // The player in the lane right of the centre line behind a truck 30 m ahead.
    const HighwayCar ahead = car(0, 1.75f, 30.0f);
    const Case cases[] = {
        {"both neighbours open", {ahead}, -1.75f},
        {"trucks a little further on both sides",
         {ahead, car(1, -1.75f, 33.0f), car(2, 5.25f, 31.0f)},
         1.75f},
        {"the left lane blocked closer", {ahead, car(1, -1.75f, 10.0f)}, 5.25f},
        {"a car beside on the left", {ahead, car(1, -1.75f, 2.0f)}, 5.25f},
        {"the left beside, a faster car coming on the right",
         {ahead, car(1, -1.75f, 2.0f), car(2, 5.25f, -20.0f, 30.0f)},
         1.75f},
        {"the lane open far enough", {car(0, 1.75f, 120.0f)}, 1.75f},
    };
    for (const Case& c : cases) {
        HighwayView view = oneWay(1.75f, c.traffic);
        view.speed = kTruck;
        EXPECT_NEAR(planned(view).aimX, c.aimX, 1e-4f) << c.what;
    }
}

TEST(HighwayDriver, KeepsOutOfTheLaneOfAFasterCarComingUpBehind) {
    HighwayView view = oneWay(1.75f, {car(0, 1.75f, -15.0f, 30.0f)});
    view.speed = kTruck;
    const HighwayPlan plan = planned(view);
    EXPECT_GE(std::fabs(plan.aimX - 1.75f), 2.2f - 1e-4f);
}

TEST(HighwayDriver, SlowsInTimeForACarJustPutBackFarAhead) {
    // Put back on the road at 5 m/s: from cruising speed the car needs about 150 m to slow to that.
    const HighwayPlan plan = planned(oneWay(1.75f, {car(0, 1.75f, 150.0f, 5.0f)}));
    EXPECT_LT(plan.wanted, kCruise);
}

// A car within reading distance is passed rather than let go; beyond it, the driver reckons how many
// passes the traffic ahead offers before the finish.
TEST(HighwayDriver, WaitsForTrafficOnlyWhenTooFewPassesLieAheadAndTimeAllows) {
    struct Case {
        const char* what;
        std::vector<HighwayCar> traffic;
        int lacking;
        float timeToSpare;
        bool waits;
    };
    const Case cases[] = {
        {"an empty road", {}, 1, 30.0f, true},
        {"no time to spare", {}, 1, -1.0f, false},
        {"one car to pass", {car(0, 1.75f, 100.0f)}, 1, 30.0f, false},
        {"one car close, two passes lacking", {car(0, 1.75f, 100.0f)}, 2, 30.0f, false},
        {"one car far, two passes lacking", {car(0, 1.75f, 300.0f)}, 2, 30.0f, true},
        // Side by side: the driver can line up beside only one of them.
        {"two cars abreast", {car(0, 1.75f, 300.0f), car(1, -1.75f, 305.0f)}, 2, 30.0f, true},
        {"two cars apart", {car(0, 1.75f, 300.0f), car(1, -1.75f, 600.0f)}, 2, 30.0f, false},
        // Caught up with only after 2000 m.
        {"a car beyond the finish", {car(0, 1.75f, 1000.0f)}, 1, 30.0f, true},
    };
    for (const Case& c : cases) {
        HighwayView view = seeking(oneWay(1.75f, c.traffic), c.lacking);
        view.timeToSpare = c.timeToSpare;
        const HighwayPlan plan = planned(view);
        EXPECT_EQ(plan.wanted < kTruck, c.waits) << c.what << ": wants " << plan.wanted;
        if (c.waits) {
            EXPECT_FALSE(plan.passing) << c.what;
        }
    }
}

}  // namespace

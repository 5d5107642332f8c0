/*
 * Checks the rules of the highway that renews itself ahead of the car: moving parts to the front,
 * shifting the road back, distance, wrong-way handling, the overtake counter, the reward and the
 * places for traffic. The tests start the map with the car on a road of ten 100 m parts, set the
 * car to an exact place on the road's group and, where the map has to react, run frames with its
 * update. The car starts at 300 on that group, so a place of 300 + d stands for a distance of d.
 */
#include "traffic/HighwayMap.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "core/PrefsManager.hpp"
#include "localisation/LanguageManager.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/ui/Text.hpp"
#include "support/FailingDisk.hpp"
#include "support/TempDir.hpp"
#include "traffic/HighwayFixture.hpp"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::HighwayMap;

class HighwayMapTest : public testing_support::HighwayFixture {
  protected:
    // The road of ten 100 m parts from z = 0 and the car on it, started.
    void startOnRoad() {
        buildRoad();
        playerAt({0.0f, rideHeight, 0.0f});
        map.Start();
    }
};

// Counts how often the counter pop-up was switched on, which replays its appearance.
class EnableCount : public engine::Component {
  public:
    void onEnable() override { ++enabled; }
    int enabled = 0;
};

TEST_F(HighwayMapTest, StartPutsTheCarItsCamerasAndTheTrafficOnTheRoadThreePartsIn) {
    buildRoad();
    GameObject& traffic = GameObject::create("AICars");
    // A place off the road's middle and a yaw of 30 degrees show that Start() sets both anew.
    playerAt({-40.0f, rideHeight, 75.0f}).transform().setEulerAngles({0.0f, 30.0f, 0.0f});
    map.Start();

    engine::Transform& group = *map.partGroup;
    EXPECT_EQ(car->transform().parent(), &group);
    EXPECT_EQ(cameraGroup->transform().parent(), &group);
    EXPECT_EQ(traffic.transform().parent(), &group);
    // Three parts of 100 m from the road's beginning; the distance counts from here, hence the
    // zero below.
    EXPECT_FLOAT_EQ(car->transform().localPosition().z, 300.0f);
    EXPECT_FLOAT_EQ(car->transform().localPosition().x, map.stripWidth * 0.5f)
        << "in a lane, not on the line";
    EXPECT_NEAR(car->transform().localPosition().y, rideHeight, 1e-4f) << "it keeps its height";
    EXPECT_NEAR(car->transform().eulerAngles().y, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(map.Distance(), 0.0f);
}

TEST_F(HighwayMapTest, PassingThreePartsMovesTheRearPartToTheFrontAndOnlyOnePartPerHalfSecond) {
    startOnRoad();
    // The part is moved and not built anew, so the same pointer shows where it went: the parts
    // stood at 0 to 900, and the next place in the row is 1000.
    engine::Transform* rear = map.parts.front().get();
    placeCar(300.5f);
    driveFrame();
    EXPECT_FLOAT_EQ(rear->position().z, 1000.0f);
    EXPECT_EQ(map.lastRoadPart(), rear);
    EXPECT_FLOAT_EQ(partZ(0), 100.0f);

    // Past the next part at once: it waits out the cool-down.
    placeCar(401.0f);
    int framesWaited = 0;
    while (partZ(0) == 100.0f && framesWaited < 100) {
        driveFrame();
        ++framesWaited;
    }
    EXPECT_FLOAT_EQ(partZ(0), 200.0f);
    // At 0.02 s a frame, half a second is about 25 frames; up to two more are allowed for noticing
    // that the time has run out.
    EXPECT_GE(static_cast<float>(framesWaited) * kStep, HighwayMap::kCoolDown);
    EXPECT_LE(static_cast<float>(framesWaited) * kStep, HighwayMap::kCoolDown + 2.0f * kStep);
    for (int i = 1; i < 10; ++i)
        EXPECT_FLOAT_EQ(partZ(i) - partZ(i - 1), 100.0f) << "the road stays in one piece at " << i;
}

TEST_F(HighwayMapTest, TheRoadShiftsBackEvery500MetresWithoutAJumpInDistance) {
    startOnRoad();
    // The parts at 0..400 go to the front one by one.
    for (int i = 0; i < 5; ++i) {
        // Each place is one metre past the point three parts on from the rear one: 301, 401 and so
        // on to 701.
        placeCar(301.0f + 100.0f * static_cast<float>(i));
        // Thirty frames are 0.6 s, which outlasts the cool-down, so the next part is free to move.
        for (int frame = 0; frame < 30; ++frame)
            driveFrame();
    }
    ASSERT_FLOAT_EQ(partZ(0), 500.0f);
    placeCar(801.0f);
    // A frame without the map's update: the distance and the world place are noted before the road
    // can react.
    frames(1, kStep);
    const float before = map.Distance();
    const float worldZ = car->transform().position().z;
    for (int frame = 0; frame < 30; ++frame) {
        driveFrame();
        EXPECT_NEAR(map.Distance(), before, 0.05f) << "frame " << frame;
    }
    // The part at 500 went to the front; the first one, at 600, was past 500: the road shifted back.
    EXPECT_FLOAT_EQ(map.partGroup->position().z, -500.0f);
    EXPECT_FLOAT_EQ(partZ(0), 100.0f);
    EXPECT_NEAR(car->transform().position().z, worldZ - 500.0f, 0.05f) << "the car moved with the road";
}

TEST_F(HighwayMapTest, DrivingBackwardsFromTheStartGivesANegativeDistance) {
    startOnRoad();
    // The distance follows the car's place at once, with no frame in between: 260 - 300 = -40.
    placeCar(260.0f);
    EXPECT_NEAR(map.Distance(), -40.0f, 1e-3f);
}

TEST_F(HighwayMapTest, FacingBackFor1SecondShowsTheWarningThenTurnsTheCarAroundAndStopsIt) {
    startOnRoad();
    GameObject& warning = GameObject::create("WrongWay");
    map.hud.wrongWayText = warning.addComponent<engine::Text>();
    warning.setActive(false);
    placeCar(300.0f, 180.0f);
    car->carRb->setVelocity({0.0f, 0.0f, -10.0f});

    // Turning back within the second hides the warning and gives the full second again.
    for (int i = 0; i < 40; ++i)
        driveFrame();
    EXPECT_TRUE(warning.activeSelf());
    // Had the 0.8 s of the 40 frames above been kept, the next turn-around would come after 0.2 s
    // and the timing check below would fail.
    placeCar(300.0f, 10.0f);
    driveFrame();
    EXPECT_FALSE(warning.activeSelf());
    placeCar(300.0f, 200.0f);
    car->carRb->setVelocity({0.0f, 0.0f, -10.0f});
    int updates = 0;
    // The map turns the yaw from 200 back to 0, which ends the loop; the limit of 200 updates ends
    // it if that does not happen.
    while (car->transform().eulerAngles().y > 90.0f && updates < 200) {
        driveFrame();
        ++updates;
    }
    EXPECT_NEAR(static_cast<float>(updates) * kStep, HighwayMap::kWrongWayTime, 1.5f * kStep);
    EXPECT_NEAR(car->transform().eulerAngles().y, 0.0f, 1e-3f);
    // An exact zero can be asked for because driveFrame() ends with the map's update, so no
    // physics step has run since the stop.
    EXPECT_EQ(car->carRb->velocity(), Vec3::zero());
    driveFrame();
    EXPECT_FALSE(warning.activeSelf()) << "the car faces along the road again";
}

TEST_F(HighwayMapTest, CloseOvertakesShowTheCountInTwoDigitsAndEachNewOneReplaysThePopUp) {
    startOnRoad();
    GameObject& counter = GameObject::create("CloseOvertakeCounter");
    auto& enables = counter.addComponent<EnableCount>();
    GameObject& label = GameObject::create("CloseOvertakes");
    map.hud.CloseOvertakeCounterUI = counter;
    map.hud.closeOvertakesText = label.addComponent<engine::Text>();
    const int before = enables.enabled;
    map.setCloseOvertakes(7);
    EXPECT_EQ(map.CloseOvertakes(), 7);
    EXPECT_EQ(enables.enabled, before + 1);
    const std::string expected = game::LanguageManager::instance()->GetKeyValueWithFormat(
        "CLOSE_OVERTAKES_WITH_VALUE", game::TextTransform::UpperCase, {"07"});
    EXPECT_EQ(map.hud.closeOvertakesText->text(), expected);
    EXPECT_NE(expected.find("07"), std::string::npos);
    // The literal guards the lookup: a wrong text for the key would appear on both sides of the
    // comparison above and pass it.
    EXPECT_EQ(expected, "CLOSE OVERTAKES: 07");

    map.setCloseOvertakes(0);
    EXPECT_EQ(enables.enabled, before + 1) << "a reset is no close overtake to greet";
    EXPECT_EQ(map.hud.closeOvertakesText->text(), "CLOSE OVERTAKES: 00");
}

TEST_F(HighwayMapTest, TheFreeRideRewardRoundsHalvesToEvenAndStaysWithinZeroAndTheLargestInt) {
    startOnRoad();
    struct Case {
        int overtakes;
        float distance;
        int reward;
    };
    constexpr int most = std::numeric_limits<int>::max();
    // A metre is worth 0.25 and an overtake 20. Halves go to the even neighbour: 2 m is 0.5 and
    // gives 0, 6 m is 1.5 and gives 2, 10 m is 2.5 and gives 2. Three overtakes and 1000 m make 60
    // + 250 = 310, while five and -1000 m make 100 - 250 = -150, held at 0.
    for (const Case c : {Case{0, 0.0f, 0}, Case{0, 2.0f, 0}, Case{0, 6.0f, 2}, Case{0, 10.0f, 2},
                         Case{0, 14.0f, 4}, Case{3, 1000.0f, 310}, Case{1, 2.0f, 20}, Case{0, -40.0f, 0},
                         Case{5, -1000.0f, 0}, Case{most, 100.0f, most}}) {
        SCOPED_TRACE(testing::Message() << c.overtakes << " overtakes, " << c.distance << " m");
        map.setCloseOvertakes(c.overtakes);
        placeCar(300.0f + c.distance);
        ASSERT_NEAR(map.Distance(), c.distance, 1e-3f);
        EXPECT_EQ(map.FreeRideHighwayReward(), c.reward);
    }
}

TEST_F(HighwayMapTest, TheRewardIsPaidInOneCommitAndAFullDiskLeavesTheMoneyAsItWas) {
    testing_support::TempDir dir;
    testing_support::FailingDisk disk;
    // Replaces the fixture's settings in memory, since a failing disk matters only to a store that
    // writes files.
    engine::installSettings(engine::SettingsStore::openInFolder(dir.path()));
    startOnRoad();
    game::PrefsManager::setMoney(100);
    std::vector<int> shown;
    game::PrefsManager::setMoneyChangedListener([&] { shown.push_back(game::PrefsManager::money()); });
    map.setCloseOvertakes(2);
    placeCar(700.0f);  // 400 m: 100, and 40 for the overtakes
    EXPECT_TRUE(map.payFreeRideHighwayReward());
    EXPECT_EQ(game::PrefsManager::money(), 240);
    EXPECT_EQ(shown, std::vector<int>{240}) << "one change, shown once";

    disk.allowWrites(0);
    engine::log::Capture quiet;
    EXPECT_FALSE(map.payFreeRideHighwayReward());
    disk.allowWrites(testing_support::FailingDisk::unlimited);
    EXPECT_EQ(game::PrefsManager::money(), 240);
    // The listener holds a reference to the local `shown`, so it must be gone before the test
    // returns.
    game::PrefsManager::setMoneyChangedListener({});
}

TEST_F(HighwayMapTest, TrafficPlacesLieInTheLanesOfEachRoadKind) {
    startOnRoad();
    const float strip = map.stripWidth;
    // One way: four lanes facing +z, from one and a half lanes left of the centre line.
    for (int lane = 0; lane < 4; ++lane) {
        // The direction of -1 has no effect on a one-way road: the heading stays 0.
        const game::HighwayPlace place = map.lanePlace(250.0f, -1, lane, false, 0.7f);
        EXPECT_FLOAT_EQ(place.heading, 0.0f);
        EXPECT_NEAR(place.position.x, strip * (static_cast<float>(lane) - 1.5f), 1e-4f);
        EXPECT_NEAR(place.position.z, 250.0f, 1e-3f);
        EXPECT_FLOAT_EQ(place.position.y, 0.7f);
    }
    // Two way: two lanes right of the centre line in each direction of travel.
    for (int lane = 0; lane < 2; ++lane) {
        const game::HighwayPlace along = map.lanePlace(80.0f, 1, lane, true, 0.7f);
        // The right side of an oncoming car is towards -x, so its lanes mirror the others: lane 1
        // lies at -1.5 strips.
        const game::HighwayPlace oncoming = map.lanePlace(80.0f, -1, lane, true, 0.7f);
        EXPECT_FLOAT_EQ(along.heading, 0.0f);
        EXPECT_FLOAT_EQ(oncoming.heading, 180.0f);
        EXPECT_NEAR(along.position.x, strip * (0.5f + static_cast<float>(lane)), 1e-4f);
        EXPECT_NEAR(oncoming.position.x, -strip * (0.5f + static_cast<float>(lane)), 1e-4f);
    }
    // Lane 9 is held to the last lane, 1, which gives 0.5 + 1 = 1.5 strips.
    EXPECT_NEAR(map.lanePlace(0.0f, 1, 9, true, 0.0f).position.x, strip * 1.5f, 1e-4f) << "clamped";
    EXPECT_EQ(HighwayMap::laneCount(true), 2);
    EXPECT_EQ(HighwayMap::laneCount(false), 4);

    EXPECT_FLOAT_EQ(map.startRange().from, 10.0f);
    EXPECT_FLOAT_EQ(map.startRange().to, 910.0f);
    EXPECT_FLOAT_EQ(map.nearRange().to, 200.0f);
    EXPECT_FLOAT_EQ(map.farRange().from, 700.0f);
    EXPECT_FLOAT_EQ(map.farRange().to, 999.0f);
}

// Traffic is never placed onto the player: a truck dropped into the car at the start held both still.
TEST_F(HighwayMapTest, TrafficPlacesSpreadOverTheirRangeAroundThePlayersRoom) {
    startOnRoad();
    const float room = HighwayMap::kPlayerRoom;
    const struct {
        float player;  // the car's place on the road group
        game::HighwayRange range;
        float lowest, highest, below, above;  // the room cut out runs from `below` to `above`
    } cases[] = {
        {300.0f, map.startRange(), 10.0f, 910.0f, 300.0f - room, 300.0f + room},
        {205.0f, map.nearRange(), 0.0f, 205.0f - room, 205.0f - room, 200.0f},
        {300.0f, map.farRange(), 700.0f, 999.0f, 700.0f, 700.0f},
        {5.0f, map.startRange(), 5.0f + room, 910.0f, 10.0f, 5.0f + room},
    };
    // The cases differ in how the player's room meets the range. At 300 it lies inside and splits
    // the range in two; at 205 it reaches over the near range's end and cuts it short; the far
    // range is out of its reach, so equal bounds mark an empty cut; at 5 it covers the range's
    // beginning, and places start behind it at 5 + room.
    for (const auto& c : cases) {
        SCOPED_TRACE("player at " + std::to_string(c.player) + ", range from " +
                     std::to_string(c.range.from));
        placeCar(c.player);
        EXPECT_NEAR(map.placeAlong(c.range, 0.0f), c.lowest, 1e-3f);
        EXPECT_NEAR(map.placeAlong(c.range, 1.0f), c.highest, 1e-3f);
        float last = -1.0f;
        for (int step = 0; step <= 200; ++step) {
            const float along = map.placeAlong(c.range, static_cast<float>(step) / 200.0f);
            EXPECT_FALSE(along > c.below + 1e-3f && along < c.above - 1e-3f) << along << " is in the room";
            // A growing share has to jump over the room without stepping back, so the order holds
            // across the gap.
            EXPECT_GE(along, last) << "evenly spread, in order";
            last = along;
        }
    }
}

TEST_F(HighwayMapTest, ACarHasLeftTheRoadBelowItBehindItOrBeyondItsEnd) {
    startOnRoad();
    struct Case {
        Vec3 position;
        bool left;
    };
    // Each limit has a case 0.1 m to either side of it: 2 m below the road, 2 m behind its
    // beginning at 0 and 2 m beyond its end at 1000.
    for (const Case c :
         {Case{{0, 0.5f, 500}, false}, Case{{0, -1.9f, 500}, false}, Case{{0, -2.1f, 500}, true},
          Case{{3, 0.5f, -1.9f}, false}, Case{{3, 0.5f, -2.1f}, true}, Case{{0, 0.5f, 1001.9f}, false},
          Case{{0, 0.5f, 1002.1f}, true}}) {
        EXPECT_EQ(map.leftRoad(c.position), c.left) << c.position.y << ", " << c.position.z;
    }
}

TEST_F(HighwayMapTest, EachRoadKindShowsItsOwnCentreLine) {
    startOnRoad();
    // Both lines are present on the part and differ in which one is active; the first part is
    // looked at for the whole road.
    auto shown = [&](const char* name) { return map.parts.front()->find(name)->gameObject().activeSelf(); };
    EXPECT_TRUE(shown("OneWayCentre"));
    EXPECT_FALSE(shown("TwoWayCentre"));
    scenes::showHighwayDirections(map, true);
    EXPECT_FALSE(shown("OneWayCentre"));
    EXPECT_TRUE(shown("TwoWayCentre"));
}

}  // namespace

/*
 * Checks the shipped city layout and traffic network against each other, and checks that broken
 * layouts are refused. The fixture loads both anew for each test and turns loading errors into
 * test failures. The tests then read them without changing them: the network is compared with what
 * the generator makes of the layout, its paths are held against streets and crossings, and the
 * layout's buildings and parking are measured on their own. The last test needs no fixture; it
 * patches a copy of the layout and expects a logged error for each patch.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/services/Services.hpp"
#include "traffic/CityLayout.hpp"
#include "traffic/CityNetwork.hpp"
#include "traffic/Crossings.hpp"
#include "traffic/WaypointSystem.hpp"

// The shipped city: its network is what the generator makes of its layout, and both hold together as
// the traffic and the tasks need.
namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

// The most traffic cars the city ever gets (the density slider asks for up to 50), with room to spare.
constexpr std::size_t kMostTrafficCars = 100;
// The park task places up to 59 parked cars.
constexpr std::size_t kMostParkedCars = 59;
// Width of one lane: a lane's centre lies 3.1 * 0.5 = 1.55 from the path's line, and two lanes
// need more than 6.2 between the kerbs.
constexpr float kStripWidth = 3.1f;

std::string shippedText(const char* path) {
    const std::optional<std::string> text = engine::resources().loadText(path);
    return text.value_or("");
}

class CityContentTest : public ::testing::Test {
  protected:
    // Loading errors are non-fatal failures here, so a test body still runs after them; the tests
    // that need the layout therefore assert that it is there before they dereference it. The echo
    // to stderr stays off until the destructor turns it on again.
    CityContentTest() {
        engine::log::setEchoToStderr(false);
        std::vector<std::string> errors;
        layout = CityLayout::load(errors);
        std::vector<std::string> networkErrors;
        network =
            readWaypoints(shippedText(WaypointSystem::kResource), WaypointSystem::kResource, networkErrors);
        for (const std::string& error : errors)
            ADD_FAILURE() << error;
        for (const std::string& error : networkErrors)
            ADD_FAILURE() << error;
    }
    ~CityContentTest() override { engine::log::setEchoToStderr(true); }

    const Waypoint& pathWithId(int id) const { return *network.getWaypointWithID(id); }

    std::optional<CityLayout> layout;
    Waypoints network;
};

TEST_F(CityContentTest, TheShippedNetworkIsWhatTheGeneratorMakesOfTheLayout) {
    ASSERT_TRUE(layout);
    // A plain == inside EXPECT_TRUE asks for the same text to the last character, and a mismatch
    // prints the hint below and not two whole networks.
    EXPECT_TRUE(shippedText(WaypointSystem::kResource) == cityNetworkText(*layout))
        << "resources/WaypointSystem/waypoints.json is out of date: build the target city_network";
}

// A car holds one crossing at a time: it must be clear of one before it comes near the next.
TEST_F(CityContentTest, EveryNodeOfTheGridIsOneCrossingFarFromTheOthers) {
    ASSERT_TRUE(layout);
    Crossings crossings;
    crossings.build(network);
    EXPECT_EQ(crossings.count(), layout->grid().linesX * layout->grid().linesZ);
    for (const Waypoint& way : network.waypoints) {
        const int own = crossings.ahead(way);
        // A path that starts from another path is a way across a crossing. A street has no start
        // path and may have no crossing ahead, which ahead() tells with -1, so it must be skipped
        // before the assertion.
        if (way.startWaypointId < 0) continue;
        ASSERT_GE(own, 0) << way.label();
        for (int other = 0; other < crossings.count(); ++other) {
            if (other == own) continue;
            // beyondEdge() is negative inside a crossing's edge and grows with the distance
            // outside it, so the other crossing must be farther off than both distances added
            // together.
            for (const Points& point : way.points)
                ASSERT_GT(crossings.beyondEdge(other, point.position),
                          Crossings::kClaimReach + Crossings::kClear)
                    << way.label() << " lies near crossing " << other;
        }
    }
}

TEST_F(CityContentTest, EveryPathKeepsACarOnTheRoad) {
    ASSERT_GT(network.getCount(), 0);
    std::set<int> ids;
    for (const Waypoint& path : network.waypoints) {
        SCOPED_TRACE(path.label());
        EXPECT_TRUE(ids.insert(path.id).second) << "id used twice";
        // Two points make the shortest stretch with a heading; the lane check in the next test
        // takes a neighbouring point for granted.
        ASSERT_GE(path.points.size(), 2u);
        if (path.startWaypointId >= 0) {
            EXPECT_NE(network.getWaypointWithID(path.startWaypointId), nullptr);
        }
        if (path.endWaypointId >= 0) {
            const Waypoint* end = network.getWaypointWithID(path.endWaypointId);
            ASSERT_NE(end, nullptr);
            // The index counts the points of the path led to: with 5 points, 0 to 4 are valid. The
            // assertion above keeps a null path from being dereferenced here.
            EXPECT_GE(path.endWaypointPointId, 0);
            EXPECT_LT(path.endWaypointPointId, static_cast<int>(end->points.size()));
        } else {
            const bool branches =
                std::any_of(network.waypoints.begin(), network.waypoints.end(),
                            [&](const Waypoint& other) { return other.startWaypointId == path.id; });
            EXPECT_TRUE(branches) << "a car would run out of road here";
        }
    }
}

TEST_F(CityContentTest, EveryPointAndBothItsLanesLieOnAStreetAndNoTwoFollowingPointsCoincide) {
    ASSERT_TRUE(layout);
    for (const Waypoint& path : network.waypoints)
        for (std::size_t i = 0; i < path.points.size(); ++i) {
            const Vec3 centre = path.points[i].position;
            EXPECT_EQ(centre.y, 0.0f);
            EXPECT_TRUE(layout->onStreet({centre.x, centre.z})) << path.label() << " point " << i;
            if (i > 0) {
                EXPECT_FALSE(sameSpot(path.points[i - 1].position, centre)) << path.label() << " point " << i;
            }
            // Each lane's centre, half a lane to either side across the path's heading there.
            const std::size_t from = i + 1 < path.points.size() ? i : i - 1;
            // The last point has no follower, so it borrows the heading of the stretch before it:
            // with 5 points, point 4 uses points 3 and 4.
            const Vec3 along = path.points[from + 1].position - path.points[from].position;
            // Turns the heading a quarter to the right and makes its length 1: (0, 0, 10) gives
            // (10, 0) / 10 = (1, 0), which is +x when facing +z.
            const Vec2 right = Vec2{along.z, -along.x} / Vec2{along.z, -along.x}.magnitude();
            for (float strip : {-1.0f, 1.0f}) {
                const Vec2 lane = Vec2{centre.x, centre.z} + right * (kStripWidth * 0.5f * strip);
                EXPECT_TRUE(layout->onStreet(lane)) << path.label() << " point " << i << " lane " << strip;
            }
        }
}

TEST_F(CityContentTest, ThereAreStartPointsForTheMostTrafficAndEveryStreetTurnsBothWays) {
    std::size_t starts = 0;
    for (const Waypoint& path : network.waypoints)
        starts += std::count_if(path.points.begin(), path.points.end(),
                                [](const Points& p) { return p.startPoint; });
    EXPECT_GE(starts, kMostTrafficCars);
    // Somewhere a left lane may turn left and a right lane right.
    std::set<WaypointDirection> directions;
    for (const Waypoint& path : network.waypoints)
        directions.insert(path.direction);
    EXPECT_EQ(directions.size(), 3u);
}

TEST_F(CityContentTest, TheLayoutIsACityToDriveIn) {
    ASSERT_TRUE(layout);
    const CityLayout::Grid& grid = layout->grid();
    // N lines have N - 1 gaps between them: 11 lines with a spacing of 100 span exactly 1000, the
    // least that passes.
    EXPECT_GE(grid.spacing * static_cast<float>(grid.linesX - 1), 1000.0f);
    EXPECT_GE(grid.spacing * static_cast<float>(grid.linesZ - 1), 1000.0f);
    // Two lanes between the kerbs.
    EXPECT_GT(layout->road().halfWidth * 2.0f, 2.0f * kStripWidth);
    EXPECT_TRUE(layout->onStreet({layout->start().position.x, layout->start().position.z}));

    const auto squares =
        std::count_if(layout->blocks().begin(), layout->blocks().end(),
                      [](const auto& block) { return block.kind == CityLayout::BlockKind::Square; });
    EXPECT_GE(squares, 1);

    float lowest = 1e9f, highest = 0.0f;
    std::set<int> colours;
    for (const CityLayout::Building& building : layout->buildings()) {
        lowest = std::min(lowest, building.height);
        highest = std::max(highest, building.height);
        colours.insert(building.colour);
        // No corner of a building stands on a street.
        for (float sx : {-0.5f, 0.5f})
            for (float sz : {-0.5f, 0.5f})
                EXPECT_FALSE(
                    layout->onStreet(building.centre + Vec2{sx * building.size.x, sz * building.size.y}));
    }
    EXPECT_GT(layout->buildings().size(), 100u);
    EXPECT_GT(highest, lowest * 3.0f);
    EXPECT_GE(colours.size(), 4u);
}

TEST_F(CityContentTest, TheParkingLotHoldsTheParkedCarsAndRoomForTheBox) {
    ASSERT_TRUE(layout);
    const std::vector<CityLayout::Pose> points = layout->aiParkPoints();
    const std::vector<CityLayout::Pose> boxes = layout->parkBoxes();
    EXPECT_GE(points.size(), kMostParkedCars);
    // An empty list would let the loop over the boxes pass without checking one, so the test stops
    // here.
    ASSERT_FALSE(boxes.empty());
    const Vec3 pivot = layout->gpsPivot();
    EXPECT_TRUE(layout->onOpenGround({pivot.x, pivot.z}));
    // Bays (and so cars parked in them) stand side by side along x, one bay wide apart.
    const float width = layout->parking().bayWidth, depth = layout->parking().bayDepth;
    for (const auto& pose : points)
        EXPECT_TRUE(layout->onOpenGround({pose.position.x, pose.position.z}));
    for (const auto& box : boxes) {
        EXPECT_TRUE(layout->onOpenGround({box.position.x, box.position.z}));
        for (const auto& pose : points) {
            // Two bays overlap only when they are closer than a bay on both axes. The small margin
            // keeps neighbours that touch from counting: with a width of 3, bays at x = 10 and 13
            // are 3 apart, which is not below 2.999.
            const bool overlaps = std::abs(box.position.x - pose.position.x) < width - 1e-3f &&
                                  std::abs(box.position.z - pose.position.z) < depth - 1e-3f;
            EXPECT_FALSE(overlaps) << "a park box at " << box.position.x << ", " << box.position.z;
        }
    }
}

TEST(CityLayoutTest, ABrokenLayoutIsRefusedNamingTheField) {
    engine::log::setEchoToStderr(false);
    const nlohmann::json shipped = nlohmann::json::parse(shippedText(CityLayout::kResource));
    struct Case {
        nlohmann::json patch;
        std::string line;
    };
    // A merge patch changes just the members it names, replaces arrays whole and removes a member
    // that is null, so the last case leaves a layout without a start.
    for (const Case& c :
         {Case{{{"grid", {{"linesX", 9}}}}, "'grid.linesX' must be even"},
          Case{{{"squares", {{3, 3}}}}, "'squares' holds the parking lot's block"},
          Case{{{"parking", {{"block", {9, 0}}}}}, "'parking.block' lies outside the street grid"},
          Case{{{"road", {{"bendRadius", 70}}}}, "'road.bendRadius' leaves no straight stretch"},
          Case{{{"buildings", {{"colours", {{1, 2, 0}}}}}}, "'buildings.colours[0][1]' must be from 0 to 1"},
          Case{{{"start", nullptr}}, "'start' is missing"}}) {
        nlohmann::json layout = shipped;
        layout.merge_patch(c.patch);
        // The capture must stand before the read to see what it logs; the source name given to
        // read() has to lead the logged line.
        engine::log::Capture log;
        std::vector<std::string> errors;
        EXPECT_FALSE(CityLayout::read(layout.dump(), "test/city", errors)) << c.line;
        EXPECT_TRUE(log.contains("test/city: " + c.line)) << c.line;
    }
    engine::log::setEchoToStderr(true);
}

}  // namespace
}  // namespace game

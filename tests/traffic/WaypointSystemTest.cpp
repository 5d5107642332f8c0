/*
 * Checks the road network that traffic follows: loading it from JSON, finding paths, choosing the
 * next path, and working out lane positions and headings. Most tests write a small network as JSON
 * text and load it through make(), so the loader's checks run before any query does. The expected
 * numbers come from the coordinates in fixture(), so moving a point there changes results in
 * several tests. Faults in a network show up as log lines, which a capture has to be in place to
 * hear before the load starts.
 */
#include "traffic/WaypointSystem.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "support/EngineFixture.hpp"
#include "traffic/TrafficRandom.hpp"

namespace game {
namespace {

using engine::Vec3;

// Passed along as the name of the source, and expected at the front of the loader's log lines.
constexpr const char* kSource = "test/waypoints";

// Point i gets the value 30 + i, and only point 1 is flagged as a start point, so a path of one
// point has none and a longer one has exactly one. endPoint is an index into the points of the end
// path.
Waypoint path(int id, int startId, int endId, std::vector<Vec3> positions,
              WaypointDirection direction = WaypointDirection::Default, int endPoint = 0) {
    Waypoint waypoint(id, startId, endId, "p" + std::to_string(id));
    waypoint.direction = direction;
    waypoint.endWaypointPointId = endPoint;
    for (std::size_t i = 0; i < positions.size(); ++i)
        waypoint.points.emplace_back(positions[i], 30.0f + static_cast<float>(i), i == 1);
    return waypoint;
}

// A street along +z (0) that ends in three branches (Left 1, Right 2, Default 3), a street along -x (4)
// with a single Left branch (5), a path of one point (6) and one with two points on one spot (7).
Waypoints fixture() {
    // An id of -1 means no path at that end. Streets 0 and 4 have no end path and go on through
    // the paths that name them as their start, while a branch names the path it runs into.
    Waypoints network;
    network.name = "fixture";
    network.addWaypoint(path(0, -1, -1, {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}));
    network.addWaypoint(path(1, 0, 4, {{0, 0, 20}, {-5, 0, 25}}, WaypointDirection::Left));
    network.addWaypoint(path(2, 0, 0, {{0, 0, 20}, {5, 0, 25}}, WaypointDirection::Right));
    network.addWaypoint(path(3, 0, 0, {{0, 0, 20}, {0, 0, 30}}, WaypointDirection::Default));
    network.addWaypoint(path(4, -1, -1, {{30, 0, 0}, {20, 0, 0}, {10, 0, 0}}));
    network.addWaypoint(path(5, 4, 0, {{10, 0, 0}, {0, 0, 0}}, WaypointDirection::Left));
    network.addWaypoint(path(6, -1, 0, {{5, 0, 0}}, WaypointDirection::Default, 2));
    network.addWaypoint(path(7, -1, 0, {{0, 0, 50}, {0, 0, 50}, {10, 0, 50}}));
    return network;
}

// Takes the network by value so that it can be moved into the map, which leaves a caller's copy
// usable.
std::string text(Waypoints network) {
    WaypointMap map;
    map.waypointList.push_back(std::move(network));
    return toJson(map).dump();
}

class WaypointSystemTest : public testing_support::EngineFixture {
  protected:
    // Adding the component already wakes the system, and the given text is loaded after that. The
    // tests that call this more than once run no frame in between, since a second system does not
    // outlast the next frame.
    WaypointSystem& make(const std::string& network) {
        auto& system = engine::GameObject::create("WaypointSystem").addComponent<WaypointSystem>();
        system.loadNetwork(network, kSource);
        return system;
    }

    // The set of path ids that `draws` calls of the next-path query give.
    static std::set<int> nextPaths(const WaypointSystem& system, int startId, int strip) {
        // The choice is random, so the results are gathered in a set. With two fitting branches of
        // about equal chance, 200 draws practically cannot miss one of them.
        std::set<int> ids;
        for (int i = 0; i < 200; ++i) {
            const Waypoint* next = system.getRandomWaypointWithStartID(startId, strip);
            // No path in the fixture has a negative id, so -1 can stand for a null result.
            ids.insert(next ? next->id : -1);
        }
        return ids;
    }

    static void expectNear(Vec3 actual, Vec3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }
};

// On path 0 the last point is point 2 at z 20, yet its target lies at z 10, the same as for point
// 1.
TEST_F(WaypointSystemTest, LaneTargetsStandForThePointBeforeTheLastAndLieHalfALaneAside) {
    const WaypointSystem& system = make(text(fixture()));
    const Waypoint& street = *system.getWaypointWithId(0);
    struct Case {
        int point;
        // 1 is the lane to the right of the direction of travel and -1 the one to the left, each
        // 1.55 from the centre line.
        int strip;
        Vec3 expected;
    };
    // Along +z the right-hand side is +x.
    for (const Case& c : {Case{0, 1, {1.55f, 0, 0}}, Case{1, 1, {1.55f, 0, 10}}, Case{2, 1, {1.55f, 0, 10}},
                          Case{0, -1, {-1.55f, 0, 0}}, Case{2, -1, {-1.55f, 0, 10}}}) {
        SCOPED_TRACE("point " + std::to_string(c.point) + ", lane " + std::to_string(c.strip));
        expectNear(system.getActivePosition(street, c.point, c.strip), c.expected);
    }
    // Along -x the right-hand side is +z.
    expectNear(system.getActivePosition(*system.getWaypointWithId(4), 0, 1), {30, 0, 1.55f});
}

TEST_F(WaypointSystemTest, HeadingsFollowTheSegmentAheadThenTheLastOne) {
    const WaypointSystem& system = make(text(fixture()));
    // Headings are degrees clockwise from +z, so +x is 90 and -x is 270. Point 1 of path 2 is its
    // last, so it keeps the segment from (0, 0, 20) to (5, 0, 25), which gives 45. Path 1 leans
    // the other way by as much, and -45 is expected as 315.
    EXPECT_FLOAT_EQ(system.eulerAnglesCalculator(*system.getWaypointWithId(0), 0), 0.0f);
    EXPECT_FLOAT_EQ(system.eulerAnglesCalculator(*system.getWaypointWithId(4), 2), 270.0f);
    EXPECT_FLOAT_EQ(system.eulerAnglesCalculator(*system.getWaypointWithId(2), 1), 45.0f);
    EXPECT_FLOAT_EQ(system.eulerAnglesCalculator(*system.getWaypointWithId(1), 0), 315.0f);
    // One point: towards point 2 of its end path, (0, 0, 20) from (5, 0, 0).
    EXPECT_NEAR(system.eulerAnglesCalculator(*system.getWaypointWithId(6), 0),
                360.0f + std::atan2(-5.0f, 20.0f) * 57.29578f, 1e-3f);
}

TEST_F(WaypointSystemTest, NextPathsFitTheLane) {
    const WaypointSystem& system = make(text(fixture()));
    // Lane -1 may take the Left branch and lane 1 the Right one, and both may also go straight on
    // by the Default branch. Lane 0 is left with the Default branch alone.
    EXPECT_EQ(nextPaths(system, 0, -1), (std::set<int>{1, 3}));
    EXPECT_EQ(nextPaths(system, 0, 1), (std::set<int>{2, 3}));
    EXPECT_EQ(nextPaths(system, 0, 0), (std::set<int>{3}));
    // A single branch is taken whatever its direction and the lane.
    EXPECT_EQ(nextPaths(system, 4, 1), (std::set<int>{5}));
    EXPECT_EQ(nextPaths(system, 4, -1), (std::set<int>{5}));
    // No path starts from path 3, so the query returns null on each draw.
    EXPECT_EQ(nextPaths(system, 3, 1), (std::set<int>{-1}));
}

TEST_F(WaypointSystemTest, StartPointsAreTakenOnceThenTheCarIsLeftOut) {
    // Not const, because a draw uses up the start point it hands out.
    WaypointSystem& system = make(text(fixture()));
    // Point 1 of every path with two or more points.
    ASSERT_EQ(system.startPoints.size(), 7u);
    std::set<std::pair<int, int>> seen;
    const Waypoint* waypoint = nullptr;
    // A successful draw fills in both variables, the path and the index of the point on it.
    int point = -1;
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(system.getRandomStartPoint(waypoint, point));
        EXPECT_TRUE(waypoint->points[static_cast<std::size_t>(point)].startPoint);
        EXPECT_TRUE(seen.insert({waypoint->id, point}).second)
            << "path " << waypoint->id << " point " << point;
    }
    // All seven points are gone by now, so the eighth draw has to fail and say so.
    engine::log::Capture log;
    EXPECT_FALSE(system.getRandomStartPoint(waypoint, point));
    EXPECT_TRUE(log.contains("no start point is left"));
}

// The order in which cars take the start points of a freshly loaded network, for a seed of the
// traffic's draws.
std::vector<int> startOrder(WaypointSystem& system, const std::string& network, std::uint32_t seed) {
    // Loading again brings back the start points that an earlier run used up. The seed is set
    // after the load, so the sequence begins at the first draw of the loop below.
    system.loadNetwork(network, kSource);
    seedTrafficRandom(seed);
    std::vector<int> order;
    const Waypoint* waypoint = nullptr;
    int point = -1;
    // Ends when the points run out. Each path of the fixture has at most one start point, so the
    // path ids alone describe the order.
    while (system.getRandomStartPoint(waypoint, point))
        order.push_back(waypoint->id);
    return order;
}

TEST_F(WaypointSystemTest, ASeedMakesTheDrawsRepeat) {
    const std::string network = text(fixture());
    WaypointSystem& system = make(network);
    const std::vector<int> first = startOrder(system, network, 11);
    EXPECT_EQ(startOrder(system, network, 11), first);
    // Another seed takes them in another order (checked over a few seeds, as two may agree).
    bool differs = false;
    // Tries seeds 12 to 15 and stops at the first whose order differs.
    for (std::uint32_t seed = 12; seed < 16 && !differs; ++seed)
        differs = startOrder(system, network, seed) != first;
    EXPECT_TRUE(differs);
}

TEST_F(WaypointSystemTest, CoincidentPointsTakeTheHeadingOfTheNextPlaceAndAreReported) {
    // Set up before make(), because the report is written while the network loads.
    engine::log::Capture log;
    const WaypointSystem& system = make(text(fixture()));
    EXPECT_TRUE(log.contains("test/waypoints: path 'p7' (id 7): point 1 lies on point 0"));
    const Waypoint& twin = *system.getWaypointWithId(7);
    // Points 0 and 1 both lie at (0, 0, 50), so the segment between them has no direction of its
    // own. The heading comes from the way on to (10, 0, 50), which is +x, or 90 degrees.
    for (int point : {0, 1, 2}) {
        const float heading = system.eulerAnglesCalculator(twin, point);
        EXPECT_FLOAT_EQ(heading, 90.0f) << point;
        // Dividing by the zero length of the first segment would turn the target into NaN.
        const Vec3 target = system.getActivePosition(twin, point, 1);
        EXPECT_FALSE(std::isnan(target.x) || std::isnan(target.z)) << point;
    }
}

TEST_F(WaypointSystemTest, LookupsOutsideTheNetworkGiveNone) {
    const WaypointSystem& system = make(text(fixture()));
    EXPECT_EQ(system.getWaypointWithId(99), nullptr);
    // getIndex counts positions in the list, while getWaypointWithId goes by id. The fixture holds
    // eight paths whose ids equal their positions, so 7 is the last valid index.
    EXPECT_EQ(system.getIndex(8), nullptr);
    EXPECT_EQ(system.getIndex(-1), nullptr);
    EXPECT_EQ(system.getIndex(7)->id, 7);
    EXPECT_NE(system.getRandomWaypoint(), nullptr);
}

TEST_F(WaypointSystemTest, PathsThatStrandACarAreLeftOutWithTheRestKept) {
    // Each path added here breaks one rule. Path 11 names an end path that is in the document, and
    // falls only because path 10 does, so leaving one path out can bring down others that lead
    // into it.
    Waypoints network = fixture();
    network.addWaypoint(path(8, -1, 42, {{0, 0, 60}, {0, 0, 70}}));  // no path 42
    network.addWaypoint(path(9, -1, 0, {{0, 0, 80}, {0, 0, 90}}, WaypointDirection::Default, 3));  // 3 points
    network.addWaypoint(path(10, -1, -1, {{0, 0, 100}, {0, 0, 110}}));  // nothing branches from it
    network.addWaypoint(path(11, -1, 10, {{0, 0, 90}, {0, 0, 100}}));   // runs into 10
    network.addWaypoint(path(3, -1, 0, {{9, 0, 9}, {8, 0, 8}}));        // id taken
    network.addWaypoint(path(12, -1, -1, {{7, 0, 7}}));                 // one point, no end path
    engine::log::Capture log;
    const WaypointSystem& system = make(text(network));
    for (const char* line :
         {"path 'p8' (id 8) left out: it ends in path id 42, which the network does not have",
          "path 'p9' (id 9) left out: it ends at point 3 of path 'p0' (id 0), which has 3 points",
          "path 'p10' (id 10) left out: it has no end path and no path branches from it",
          "path 'p11' (id 11) left out: it ends in path id 10",
          "path 'p3' (id 3) left out: an earlier path has its id",
          "path 'p12' (id 12) left out: it has one point and no end path"})
        EXPECT_TRUE(log.contains(line)) << line;
    // The eight paths of the fixture remain, and none of the six added ones.
    EXPECT_EQ(system.getWaypoints().getCount(), 8);
    // The z of 20 belongs to the fixture's path 3; the later path with that id starts at z 9.
    EXPECT_EQ(system.getWaypointWithId(3)->points.front().position.z, 20.0f);
}

TEST_F(WaypointSystemTest, ABadFieldLeavesItsPathOutAndABadDocumentLeavesTheNetworkEmpty) {
    nlohmann::json document = nlohmann::json::parse(text(fixture()));
    // The indices here count from 0, while the log numbers paths from 1: entry 4 is reported as
    // path #5. The point index inside the field name still counts from 0.
    document["waypointList"][0]["waypoints"][4]["points"][1]["maxSpeed"] = "fast";
    document["waypointList"][0]["waypoints"][5].erase("direction");
    engine::log::Capture log;
    const WaypointSystem& system = make(document.dump());
    EXPECT_TRUE(
        log.contains("test/waypoints: path #5 'p4' (id 4) left out: 'points[1].maxSpeed' must be a number"));
    EXPECT_TRUE(log.contains("path #6 'p5' (id 5) left out: 'direction' is missing"));
    // Path 5 went with it, and 4 would have had no branch; the rest stands.
    EXPECT_EQ(system.getWaypointWithId(4), nullptr);
    // Path 5 ran into path 0, but losing it does not harm path 0, which has its own branches.
    EXPECT_NE(system.getWaypointWithId(0), nullptr);

    struct Case {
        std::string text;
        std::string line;
    };
    // The documents fail at different depths: text that is not JSON, an empty list of networks, a
    // network without lastId, and 100 nested arrays against a limit of 64.
    for (const Case& c :
         {Case{"{", "test/waypoints: not JSON"},
          Case{R"({"waypointList": []})", "'waypointList' must hold at least one network"},
          Case{R"({"waypointList": [{"name": "x", "waypoints": []}]})",
               "'waypointList[0].lastId' is missing"},
          Case{std::string(100, '[') + std::string(100, ']'), "nests deeper than 64 levels"}}) {
        // A new capture for each document, so a line logged for one case cannot satisfy the next.
        engine::log::Capture lines;
        const WaypointSystem& broken = make(c.text);
        EXPECT_TRUE(lines.contains(c.line)) << c.text.substr(0, 40);
        EXPECT_EQ(broken.getWaypoints().getCount(), 0);
        // Start points refer to paths, so none may be left when there are no paths.
        EXPECT_TRUE(broken.startPoints.empty());
    }
}

TEST_F(WaypointSystemTest, TheShippedNetworkLoadsWhenTheSystemWakesAndASecondSystemGoes) {
    engine::log::Capture log;
    auto& first = engine::GameObject::create("WaypointSystem").addComponent<WaypointSystem>();
    // Checked before any frame has run, so the load must happen while the component is being
    // added.
    EXPECT_TRUE(first.asset.has_value());
    EXPECT_GE(first.getWaypoints().getCount(), 1);
    // An empty log means the shipped network passes the loader's checks without a single path left
    // out.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    engine::GameObject& second = engine::GameObject::create("WaypointSystem");
    second.addComponent<WaypointSystem>();
    // The second system is gone only once a frame has run, and its reference is not used after
    // this.
    frames(1);
    EXPECT_EQ(WaypointSystem::instance.get(), &first);
    // Both objects have the same name, so the address shows which of them the search found.
    EXPECT_EQ(engine::GameObject::find("WaypointSystem"), &first.gameObject());
}

}  // namespace
}  // namespace game

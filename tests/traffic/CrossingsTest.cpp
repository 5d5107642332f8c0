#include "traffic/Crossings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::Vec3;

Waypoint path(int id, int startId, int endId, std::vector<Vec3> positions) {
    Waypoint waypoint(id, startId, endId, "p" + std::to_string(id));
    for (Vec3 position : positions)
        waypoint.points.emplace_back(position, 30.0f, false);
    return waypoint;
}

// One crossing at the origin: streets 0 (along +z) and 1 (along +x) come in, 2 and 3 go out, with
// ways 4 and 5 straight across and 6 turning; a second crossing far off with one way (7) from 3 to 8.
Waypoints twoCrossings() {
    Waypoints network;
    network.addWaypoint(path(0, -1, -1, {{0, 0, -100}, {0, 0, -10}}));
    network.addWaypoint(path(1, -1, -1, {{-100, 0, 0}, {-10, 0, 0}}));
    network.addWaypoint(path(2, -1, 2, {{0, 0, 10}, {0, 0, 100}}));
    network.addWaypoint(path(3, -1, -1, {{10, 0, 0}, {190, 0, 0}}));
    network.addWaypoint(path(4, 0, 2, {{0, 0, -10}, {0, 0, 10}}));
    network.addWaypoint(path(5, 1, 3, {{-10, 0, 0}, {10, 0, 0}}));
    network.addWaypoint(path(6, 0, 3, {{0, 0, -10}, {5, 0, -5}, {10, 0, 0}}));
    network.addWaypoint(path(7, 3, 8, {{190, 0, 0}, {210, 0, 0}}));
    network.addWaypoint(path(8, -1, 8, {{210, 0, 0}, {300, 0, 0}}));
    return network;
}

TEST(CrossingsTest, WaysSharingAStreetAreOneCrossingWhichTheStreetsInLeadTo) {
    const Waypoints network = twoCrossings();
    Crossings crossings;
    crossings.build(network);
    ASSERT_EQ(crossings.count(), 2);
    const int origin = crossings.ahead(network.waypoints[0]);
    ASSERT_GE(origin, 0);
    for (int id : {1, 4, 5, 6})
        EXPECT_EQ(crossings.ahead(network.waypoints[static_cast<std::size_t>(id)]), origin) << id;
    const int far = crossings.ahead(network.waypoints[3]);
    EXPECT_NE(far, origin);
    EXPECT_EQ(crossings.ahead(network.waypoints[7]), far);
    for (int id : {2, 8})
        EXPECT_EQ(crossings.ahead(network.waypoints[static_cast<std::size_t>(id)]), -1) << id;
    EXPECT_EQ(Crossings::cameFrom(network.waypoints[6]), 0);
    EXPECT_EQ(Crossings::cameFrom(network.waypoints[1]), 1);
    // The edge passes through the farthest point of a way from the middle.
    EXPECT_NEAR(crossings.beyondEdge(origin, {0, 0, 0}), -10.0f, 1.0f);
    EXPECT_NEAR(crossings.beyondEdge(origin, {0, 0, -30}) - crossings.beyondEdge(origin, {0, 0, -20}), 10.0f,
                0.5f);
}

TEST(CrossingsTest, WaysThatOnlyCrossEachOtherAreOneCrossing) {
    Waypoints network = twoCrossings();
    network.waypoints.erase(network.waypoints.begin() + 6);  // the turn that shares their streets
    Crossings crossings;
    crossings.build(network);
    EXPECT_EQ(crossings.count(), 2);
    EXPECT_EQ(crossings.ahead(network.waypoints[4]), crossings.ahead(network.waypoints[5]));
}

// Cars a to d claim in that order, a, b and d from street 0 and c from street 1.
TEST(CrossingsTest, ACarGoesInWhenEveryEarlierClaimComesFromItsOwnStreet) {
    Crossings crossings;
    crossings.build(twoCrossings());
    const int a = 0, b = 0, c = 0, d = 0;
    for (const auto& [car, from] : {std::pair{&a, 0}, {&b, 0}, {&c, 1}, {&d, 0}})
        crossings.claim(0, car, from);
    // A claim made again keeps its place.
    crossings.claim(0, &a, 0);
    const auto allowed = [&] {
        std::string may;
        for (const int* car : {&a, &b, &c, &d})
            may += crossings.mayEnter(0, car) ? '1' : '0';
        return may;
    };
    EXPECT_EQ(allowed(), "1100");
    crossings.release(0, &a);
    EXPECT_EQ(allowed(), "1100");
    crossings.release(0, &b);
    EXPECT_EQ(allowed(), "1110") << "c goes first; d came after it";
    crossings.release(0, &c);
    EXPECT_EQ(allowed(), "1111");
    // The other crossing holds nobody.
    EXPECT_TRUE(crossings.mayEnter(1, &c));
}

}  // namespace
}  // namespace game

/*
 * Drives traffic cars frame by frame and checks their pedals, their stops, how they give way and
 * when they are put back on the road. Free helpers build walls and small path networks as JSON;
 * the fixture sets the level type, builds the pool, brings cars to life and runs a first frame
 * before a test changes them. The highway tests add a built road that the cars reach through the
 * static CarAISystem::highway, so road() has to come before the cars. Results are read from the
 * wheels, the ray cache, positions and the reset time.
 */
#include "traffic/CarAISystem.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Collision.hpp"
#include "platform/physics/PlaneCollider.hpp"
#include "platform/time/Time.hpp"
#include "scenes/HighwayBuilder.hpp"
#include "traffic/TrafficFixture.hpp"
#include "traffic/WaypointSystem.hpp"
#include "vehicle/CarAssembly.hpp"
#include "vehicle/CarContent.hpp"
#include "vehicle/CarMovement.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// Multiplying turns m/s into km/h and dividing turns it back: 60 km/h / 3.6 is about 16.7 m/s.
constexpr float kKmh = 3.6f;

// The position is the wall's centre, so the face a ray meets lies half the depth nearer: with the
// default depth of 0.5 m, a wall centred 10 m ahead is hit at 9.75 m.
GameObject& wall(Vec3 centre, Vec3 size = {6.0f, 3.0f, 0.5f}) {
    GameObject& object = GameObject::create("Wall");
    object.transform().setPosition(centre);
    object.addComponent<engine::BoxCollider>().setSize(size);
    return object;
}

void flatGround() {
    GameObject::create("Ground").addComponent<engine::PlaneCollider>();
}

// Every motor torque and the front brake torque the car's wheels were given this frame.
float motorTorque(CarAISystem& car) {
    // Starting from zero, a result of zero means that no wheel is driven forward; a negative
    // torque would also read as zero.
    float most = 0.0f;
    for (const Wheel* wheel : car.wheels.all())
        most = std::max(most, wheel->wheelCollider->motorTorque());
    return most;
}
float footBrake(const CarAISystem& car) {
    // One front wheel stands for the axle, so a difference between left and right would not show
    // here.
    return car.wheels.frontWheels.FrontLeft.wheelCollider->brakeTorque();
}

// Every contact with another traffic car and how fast the two met, m/s.
class ContactWatch : public engine::Component {
  public:
    // One entry for each contact as it begins; the tag check leaves out other things the car
    // touches. The tests convert to km/h before comparing.
    std::vector<float> speeds;
    void onCollisionEnter(const engine::Collision& collision) override {
        if (collision.tag == CarAISystem::kTag) speeds.push_back(collision.relativeVelocity.magnitude());
    }
};

// The ids name the paths this one comes from and leads into, with -1 for none. Only path 0 gets a
// start point, at its first point, so cars on this street begin there.
Waypoint straight(int id, int startId, int endId, float fromZ, float toZ, WaypointDirection direction) {
    Waypoint path(id, startId, endId, "p" + std::to_string(id));
    path.direction = direction;
    // The extra centimetre keeps the end point in when the float steps add up to slightly more
    // than toZ.
    for (float z = fromZ; z <= toZ + 0.01f; z += 20.0f)
        path.points.emplace_back(Vec3{0.0f, 0.0f, z}, 50.0f, id == 0 && z == fromZ);
    return path;
}

// A street along +z from the origin for 300 m, which branches into two paths that only the left lane
// may take.
std::string leftOnlyStreet() {
    WaypointMap map;
    Waypoints& network = map.waypointList.emplace_back();
    // Points every 20 m from 0 to 300 make sixteen, so the end of this path is point 15.
    network.addWaypoint(straight(0, -1, -1, 0.0f, 300.0f, WaypointDirection::Default));
    network.addWaypoint(straight(1, 0, 0, 300.0f, 340.0f, WaypointDirection::Left));
    network.addWaypoint(straight(2, 0, 0, 300.0f, 360.0f, WaypointDirection::Left));
    return toJson(map).dump();
}

// `startAt` is the index of the point that becomes a start point; the default of -1 matches no
// index, so the path has none.
Waypoint line(int id, int startId, int endId, Vec3 from, Vec3 to, int startAt = -1) {
    Waypoint path(id, startId, endId, "p" + std::to_string(id));
    // Points are spaced as near to 20 m as an even split allows: 100 m gives 5 steps and 6 points.
    // At least one step avoids dividing by zero when both ends coincide.
    const int steps = std::max(1, static_cast<int>(std::round((to - from).magnitude() / 20.0f)));
    for (int k = 0; k <= steps; ++k)
        path.points.emplace_back(from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps)),
                                 40.0f, k == startAt);
    return path;
}

// A crossing at the origin, 20 m across: street 0 comes in along +z and street 1 along +x, each with a
// start point 80 m before the crossing, and each goes straight across (4, 5) into a long street (2, 3)
// that turns back on itself at its end.
std::string crossroads() {
    WaypointMap map;
    Waypoints& network = map.waypointList.emplace_back();
    // Start index 1 is the second point, at z = -90, which is 80 m before the crossing's edge at
    // -10.
    network.addWaypoint(line(0, -1, -1, {0, 0, -110}, {0, 0, -10}, 1));
    network.addWaypoint(line(1, -1, -1, {-110, 0, 0}, {-10, 0, 0}, 1));
    network.addWaypoint(line(2, -1, 2, {0, 0, 10}, {0, 0, 250}));
    network.addWaypoint(line(3, -1, 3, {10, 0, 0}, {250, 0, 0}));
    network.addWaypoint(line(4, 0, 2, {0, 0, -10}, {0, 0, 10}));
    network.addWaypoint(line(5, 1, 3, {-10, 0, 0}, {10, 0, 0}));
    return toJson(map).dump();
}

// Height is left out, so a car's ride height does not count towards how far it is from the
// crossing.
float flatDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class CarAISystemTest : public testing_support::TrafficFixture {
  protected:
    // One traffic car driven along its heading (a highway car, with no road to be put back on).
    CarAISystem& lone(float maxSpeed) {
        playing(LevelType::FreeOneWay);
        pool = scenes::buildTrafficPool(1);
        CarAISystem& car = bringToLife(*pool.front());
        frames(1, kStep);
        // Set after the first frame, so that it replaces whatever limit the car has taken on by
        // then.
        car.MaxSpeed = maxSpeed;
        return car;
    }

    // `count` traffic cars on the crossroads, on flat ground.
    std::vector<CarAISystem*> onCrossroads(int count) {
        playing(LevelType::FreeRide);
        flatGround();
        // The network is loaded before the cars come to life, so they find paths and start points
        // to be placed on.
        GameObject::create("WaypointSystem").addComponent<WaypointSystem>().loadNetwork(crossroads(), "test");
        std::vector<CarAISystem*> cars = bringToLife(count);
        frames(1, kStep);
        return cars;
    }

    // The player's coupe, standing at `position`.
    CarMovement& playerAt(Vec3 position) {
        const CarContentList list = loadCarContent();
        CarMovement& car = assembleCar(*list.find("coupe"), position, 0.0f);
        car.gameObject().setActive(true);
        return car;
    }
};

TEST_F(CarAISystemTest, TheRayIsCastAtMostOnceEveryFortyMillisecondsOfRealTimeAndFirstGivesNothing) {
    CarAISystem& car = lone(80.0f);
    // A separate AIRays, so that its time and cache can be reset and queried here apart from the
    // car's own.
    AIRays rays = car.rays;
    rays.time = 0.0f;
    rays.cache.reset();
    const Vec3 ahead = rays.FM->position() + rays.FM->forward() * 10.0f;
    GameObject& obstacle = wall(ahead);
    // Frozen time still passes for the ray.
    engine::Time::setTimeScale(0.0f);
    // Counts the queries that gave nothing: the loop stops at the first hit, and ten is the bound
    // if none comes.
    int queries = 0;
    for (; queries < 10 && !rays.forwardHit(); ++queries)
        frames(1, 0.015f);
    EXPECT_EQ(queries, 3) << "0, 15, 30 ms wait; 45 ms casts";
    ASSERT_TRUE(rays.cache);
    // The ray measures to the wall's near face, 0.25 m before its centre.
    EXPECT_NEAR(rays.cache->distance, 10.0f - 0.25f, 0.01f);
    // Until the next cast the last result stands, though the obstacle is gone.
    GameObject::destroy(obstacle);
    // Three more queries still return the old hit; the fourth is the first to notice that the wall
    // is gone.
    frames(1, 0.015f);
    EXPECT_TRUE(rays.forwardHit());
    frames(1, 0.015f);
    EXPECT_TRUE(rays.forwardHit());
    frames(1, 0.015f);
    EXPECT_TRUE(rays.forwardHit());
    frames(1, 0.015f);
    EXPECT_FALSE(rays.forwardHit());
}

// Held at one speed with an obstacle at one distance ahead: what the car does with its pedals.
TEST_F(CarAISystemTest, BrakesForWhatIsAheadWithinHalfItsSpeedAndWatchesItsSpeedLimit) {
    // The car looks ahead half its speed in km/h, taken as metres, but at least 1 m. At 60 km/h
    // that is 30 m, so 25 m brakes and 35 m does not; at 1 km/h half would be 0.5 m, yet 0.9 m
    // still brakes because of the minimum.
    const struct {
        float maxSpeed, speed, distance;
        bool brakes;
    } cases[] = {
        {80.0f, 60.0f, 25.0f, true},                              // within 30 m
        {80.0f, 60.0f, 35.0f, false},                             // beyond
        {80.0f, 80.0f, 39.0f, true},                              // within 40 m
        {90.0f, 80.0f, 45.0f, false}, {50.0f, 1.0f, 0.9f, true},  // never closer than 1 m
        {80.0f, 0.0f, 3.0f, false},                               // a standing car does not look
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " km/h, " + std::to_string(c.distance) + " m");
        CarAISystem& car = lone(c.maxSpeed);
        // Without gravity the raised car keeps its height, so the ray stays level with the wall.
        car.myRb->setUseGravity(false);
        const Vec3 start = car.transform().position() + Vec3{0.0f, 5.0f, 0.0f};
        const Vec3 forward = car.transform().forward();
        // A quarter metre is half the wall's depth; adding it puts the near face exactly at the
        // distance under test.
        GameObject& obstacle = wall(start + car.rays.FM->localPosition() + forward * (c.distance + 0.25f));
        // Several frames are run because the ray is not cast on every one.
        for (int frame = 0; frame < 6; ++frame) {
            // The car is set back by one frame's travel, so that its own velocity brings it to
            // `start` again and the distance to the wall stays the same in each frame.
            car.transform().setPosition(start - forward * (c.speed / kKmh * kStep));
            car.myRb->setVelocity(forward * (c.speed / kKmh));
            frames(1, kStep);
        }
        // Where braking is expected there must be a hit, since the cached distance is read next.
        ASSERT_TRUE(car.rays.cache || !c.brakes);
        if (c.brakes) {
            const float distance = car.rays.cache->distance;
            EXPECT_NEAR(distance, c.distance, 0.05f);
            // The nearer the obstacle, the harder the brake, between 1000 and 3000. With a limit
            // of 80 and 25 m to go it is 55 / 80 * 3000 = 2062.5.
            const float force = std::clamp((c.maxSpeed - distance) / c.maxSpeed * 3000.0f, 1000.0f, 3000.0f);
            EXPECT_NEAR(footBrake(car), force, 1.0f);
            EXPECT_EQ(motorTorque(car), 0.0f);
        } else {
            EXPECT_EQ(footBrake(car), 0.0f);
            EXPECT_EQ(motorTorque(car), car.EngineTorque);
        }
        GameObject::destroy(obstacle);
        GameObject::destroy(car.gameObject());
        frames(1, kStep);
    }
}

TEST_F(CarAISystemTest, MoreThanTwoKilometresAnHourOverTheLimitBrakesFullyWithoutPower) {
    // Around a limit of 60 there are three outcomes: 63 km/h brakes fully, 61.5 coasts with
    // neither brake nor power, and 59 still gets power.
    for (const auto& [over, brake, motor] :
         {std::tuple{3.0f, 3000.0f, false}, std::tuple{1.5f, 0.0f, false}, std::tuple{-1.0f, 0.0f, true}}) {
        SCOPED_TRACE(over);
        CarAISystem& car = lone(60.0f);
        car.myRb->setUseGravity(false);
        const Vec3 start = car.transform().position() + Vec3{0.0f, 5.0f, 0.0f};
        car.transform().setPosition(start);
        car.myRb->setVelocity(car.transform().forward() * ((60.0f + over) / kKmh));
        frames(1, kStep);
        EXPECT_NEAR(footBrake(car), brake, 1e-3f);
        EXPECT_EQ(motorTorque(car) > 0.0f, motor);
        GameObject::destroy(car.gameObject());
        frames(1, kStep);
    }
}

// The car behind brakes for the standing one, and when it creeps up to it, it touches it no faster
// than a walker.
TEST_F(CarAISystemTest, ACarBehindACarStandingInItsLaneStopsBehindIt) {
    playing(LevelType::FreeRide);
    flatGround();
    GameObject::create("WaypointSystem").addComponent<WaypointSystem>().loadNetwork(leftOnlyStreet(), "test");
    pool = scenes::buildTrafficPool(2);
    CarAISystem& follower = bringToLife(*pool[0]);
    auto& contacts = follower.gameObject().addComponent<ContactWatch>();
    frames(1, kStep);
    CarAISystem& standing = *pool[1]->getComponent<CarAISystem>();
    // Set before the car comes to life, so it is parked from its first frame.
    standing.parked = true;
    bringToLife(*pool[1]);
    // The follower's x puts both cars in the same lane, 120 m down the street; the height stays
    // the parked car's own.
    const Vec3 standsAt{follower.transform().position().x, standing.transform().position().y, 120.0f};
    standing.transform().setPosition(standsAt);
    float fastest = 0.0f;
    for (int frame = 0; frame < 2000; ++frame) {
        frames(1, kStep);
        // The top speed is kept so that a follower that never drove off cannot pass the test.
        fastest = std::max(fastest, follower.getSpeedWithoutClamp());
    }
    EXPECT_GT(fastest, 40.0f) << "it drove up at speed";
    // Measured between the two cars' positions, not bumper to bumper, hence at least 3 m even when
    // they are nose to tail.
    const float gap = standsAt.z - follower.transform().position().z;
    EXPECT_LT(gap, 8.0f) << "it came up close";
    EXPECT_GT(gap, 3.0f) << "and stayed behind";
    EXPECT_LT(follower.getSpeedWithoutClamp(), 2.0f);
    for (float speed : contacts.speeds)
        EXPECT_LT(speed * kKmh, 5.0f);
    // A parked car pushed along would show that the follower had not really stopped for it.
    EXPECT_LT((standing.transform().position() - standsAt).magnitude(), 0.3f);
}

TEST_F(CarAISystemTest, ACarWhoseLaneHasNoNextPathStopsThereWithALineNamingThePathAndPoint) {
    playing(LevelType::FreeRide);
    flatGround();
    GameObject::create("WaypointSystem").addComponent<WaypointSystem>().loadNetwork(leftOnlyStreet(), "test");
    pool = scenes::buildTrafficPool(1);
    CarAISystem& car = bringToLife(*pool[0]);
    frames(1, kStep);
    // Both paths at the end of the street are for the left lane, so lane 1 leaves the car with
    // nowhere to go after path 0.
    car.activeStrip = 1;
    // Capturing starts before the drive, so the line is caught whenever the car reaches the end.
    engine::log::Capture log;
    for (int frame = 0; frame < 2500; ++frame)
        frames(1, kStep);
    EXPECT_TRUE(log.contains("path 'p0' (id 0) point 15"))
        << (log.lines().empty() ? "" : log.lines().front());
    EXPECT_EQ(car.waypoint->id, 0);
    EXPECT_LT(car.getSpeedWithoutClamp(), 1.0f);
    const Vec3 at = car.transform().position();
    // Neither x nor the yaw is checked elsewhere in this test, so this catches a heading or
    // position that has become infinite or not a number.
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(car.transform().eulerAngles().y));
    EXPECT_NEAR(at.z, 300.0f, 25.0f);
}

// Both cars reach the crossing at once from the two streets: one gives way, the other goes first, and
// they never stand in the crossing together.
TEST_F(CarAISystemTest, OfTwoCarsComingToACrossingAtOnceOneGivesWayToTheOther) {
    const std::vector<CarAISystem*> cars = onCrossroads(2);
    // Watching one car is enough, since the only other traffic car is the one it could hit.
    auto& contacts = cars[0]->gameObject().addComponent<ContactWatch>();
    bool gaveWay = false;
    int through = 0;
    for (int frame = 0; frame < 1500 && through < 2; ++frame) {
        frames(1, kStep);
        int inside = 0;
        // Counted afresh in each frame, so the loop ends only when both cars are past the crossing
        // at the same moment.
        through = 0;
        for (const CarAISystem* car : cars) {
            const Vec3 at = car->transform().position();
            // The crossing reaches 10 m from the origin, half of its 20 m.
            inside += flatDistance(at, Vec3::zero()) < 10.0f ? 1 : 0;
            // One street leaves along +x and the other along +z, so either coordinate beyond 30 m
            // means the car is across.
            through += at.x > 30.0f || at.z > 30.0f ? 1 : 0;
            // Kept once seen, because a car yields only for a while.
            gaveWay = gaveWay || car->yielding();
        }
        ASSERT_LT(inside, 2) << "frame " << frame;
    }
    EXPECT_EQ(through, 2) << "both went on";
    EXPECT_TRUE(gaveWay);
    EXPECT_TRUE(contacts.speeds.empty());
}

// The player standing in the crossing holds the car before it; once the player has gone, it goes on, and
// the wait does not count as standing stuck.
TEST_F(CarAISystemTest, ACarGivesWayToThePlayerInTheCrossing) {
    // The player is in place before the traffic car starts, so the crossing is taken from the
    // first frame.
    CarMovement& player = playerAt({0.0f, 0.5f, 0.0f});
    CarAISystem& car = *onCrossroads(1).front();
    seconds(25.0f);
    const Vec3 waits = car.transform().position();
    EXPECT_TRUE(car.yielding());
    EXPECT_LT(car.getSpeedWithoutClamp(), 1.0f);
    EXPECT_GT(flatDistance(waits, Vec3::zero()), 10.0f) << "it stands before the crossing";
    // A car just put back on a start point would be 90 m away, so this also speaks against the
    // wait having counted as stuck.
    EXPECT_LT(flatDistance(waits, Vec3::zero()), 25.0f) << "and came up to it";
    // Far from both streets, so nothing of the player is left in the car's way.
    player.transform().setPosition({-200.0f, 0.5f, 200.0f});
    seconds(8.0f);
    const Vec3 at = car.transform().position();
    // The car may have come by either street; the larger coordinate is the one along its way.
    EXPECT_GT(std::max(at.x, at.z), 20.0f) << "it went on across";
}

// Nosed at a wall across its street, the car stands; once it has stood for the stuck time it is put back
// on a start point out of the player's sight (the player stands 60 m from the start point of street 1,
// 175 m from that of street 0).
TEST_F(CarAISystemTest, ACarStuckAtAWallIsPutBackOnAStartPointOutOfThePlayersSight) {
    playerAt({-150.0f, 0.5f, 0.0f});
    CarAISystem& car = *onCrossroads(1).front();
    // There is a wall 40 m past each start point, so the car gets stuck whichever street it begins
    // on.
    wall({0.0f, 1.5f, -50.0f}, {10.0f, 3.0f, 0.5f});
    wall({-50.0f, 1.5f, 0.0f}, {0.5f, 3.0f, 10.0f});
    float still = 0.0f;
    int putBack = 0;
    Vec3 last = car.transform().position();
    for (int frame = 0; frame < 2500; ++frame) {
        frames(1, kStep);
        const Vec3 at = car.transform().position();
        // Driving covers far less than 10 m in one frame, so a jump like this is the car being put
        // back.
        if (flatDistance(at, last) > 10.0f) {
            ++putBack;
            EXPECT_GE(still, CarAISystem::kStuckTime - 0.1f) << "it stood long enough first";
            // Up to here `still` holds the standing time through the previous frame, as it is
            // updated further down; 0.1 s allows for the frame steps.
            EXPECT_NEAR(at.z, -90.0f, 0.01f) << "the start point of street 0";
            EXPECT_NEAR(std::abs(at.x), 1.55f, 0.01f) << "in its lane";
            EXPECT_NEAR(car.transform().eulerAngles().y, 0.0f, 0.5f);
            EXPECT_LT(car.getSpeedWithoutClamp(), 1.0f);
        }
        // Any frame at or above the stuck speed starts the count again.
        still = car.getSpeedWithoutClamp() < CarAISystem::kStuckSpeed ? still + kStep : 0.0f;
        last = at;
    }
    EXPECT_GE(putBack, 2) << "put back each time it is stuck again";
}

class CarAISystemHighwayTest : public CarAISystemTest {
  protected:
    void road(LevelType type) {
        playing(type);
        HighwayContent content;
        content.origin = Vec3::zero();
        content.parts = 10;
        content.partLength = 100.0f;
        map = scenes::buildHighway(content);
        // The pointer refers to the fixture's own map, so it is good only while the fixture lives;
        // calling road() again refills the same map.
        CarAISystem::highway = &map;
    }
    // Lane centre of the car across the road, in lane widths from the centre line.
    float lane(const CarAISystem& car) const {
        // Dividing by the lane width makes the result independent of it: the four lane centres are
        // -1.5, -0.5, 0.5 and 1.5.
        return (car.transform().position().x - map.parts.front()->position().x) / map.stripWidth;
    }

    HighwayMap map;
};

TEST_F(CarAISystemHighwayTest, OneWayTrafficFacesAlongTheRoadInFourLanesTwoWayKeepsRightInTwo) {
    // The two free types settle the direction themselves, so each is paired with the opposite
    // highway setting to show that it is ignored; the Highway type follows the setting.
    const struct {
        LevelType type;
        HighwayDirections directions;
        bool twoWay;
    } cases[] = {
        {LevelType::FreeOneWay, HighwayDirections::DoubleDirection, false},
        {LevelType::Highway, HighwayDirections::OneDirection, false},
        {LevelType::FreeTwoWay, HighwayDirections::OneDirection, true},
        {LevelType::Highway, HighwayDirections::DoubleDirection, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(levelTypeName(c.type)) + (c.twoWay ? " two-way" : " one-way"));
        road(c.type);
        // Set after road(), which makes the level active, and before the cars choose their lanes.
        LevelManager::instance->activeLevel->highway.directions = c.directions;
        std::set<std::pair<int, float>> seen;
        const HighwayRange range = map.startRange();
        // Forty cars, because the comparison below needs each of the four lanes to be used at
        // least once.
        for (const auto& object : scenes::buildTrafficPool(40)) {
            const CarAISystem& car = bringToLife(*object);
            const float heading = engine::wrapAngle360(car.transform().eulerAngles().y);
            const int direction = std::abs(heading - 180.0f) < 0.1f ? -1 : 1;
            // A car facing forward may read just above 0 or just below 360 degrees, so both are
            // accepted.
            ASSERT_TRUE(direction < 0 || heading < 0.1f || heading > 359.9f) << heading;
            // Rounds to the nearest half lane, so that tiny float differences do not make separate
            // set entries: 1.4996 becomes 1.5.
            const float half = std::round(lane(car) * 2.0f) * 0.5f;
            EXPECT_NEAR(lane(car), half, 1e-3f);
            seen.insert({direction, half});
            const float along = car.transform().position().z - map.parts.front()->position().z;
            EXPECT_GE(along, range.from - 1e-3f);
            EXPECT_LE(along, range.to + 1e-3f);
            EXPECT_NEAR((car.startForward - car.transform().forward()).magnitude(), 0.0f, 1e-4f);
        }
        // Two-way traffic heading forward has the positive lanes and oncoming traffic the negative
        // ones, so each keeps to its own right.
        const std::set<std::pair<int, float>> lanes =
            c.twoWay ? std::set<std::pair<int, float>>{{1, 0.5f}, {1, 1.5f}, {-1, -0.5f}, {-1, -1.5f}}
                     : std::set<std::pair<int, float>>{{1, -1.5f}, {1, -0.5f}, {1, 0.5f}, {1, 1.5f}};
        EXPECT_EQ(seen, lanes);
        for (GameObject* holder = GameObject::find("AICars"); holder; holder = GameObject::find("AICars")) {
            // Renamed before it is destroyed, so the next find moves on even if the destroyed
            // object can still be found until the frame has run.
            holder->setName("Done");
            GameObject::destroy(*holder);
        }
        frames(1, kStep);
    }
}

// Off the road it is put back rolling along its lane; then the road check leaves it three seconds.
TEST_F(CarAISystemHighwayTest, ACarOffTheRoadIsPutBackAfterItsGraceTime) {
    road(LevelType::FreeOneWay);
    pool = scenes::buildTrafficPool(1);
    CarAISystem& car = bringToLife(*pool[0]);
    const auto offRoad = [&] {
        car.transform().setPosition(map.parts.front()->position() + Vec3{0.0f, 0.5f, -50.0f});
    };
    // The first round covers the grace a new car starts with, the second the grace it gets from
    // being put back.
    for (float grace : {3.0f, 3.0f}) {
        offRoad();
        float waited = 0.0f;
        // The five-second bound ends the wait if the car is never put back.
        while (map.leftRoad(car.transform().position()) && waited < 5.0f) {
            frames(1, kStep);
            waited += kStep;
        }
        EXPECT_NEAR(waited, grace, 0.1f);
        EXPECT_FALSE(map.leftRoad(car.transform().position()));
        // Read in the frame of the return, while the new grace is still whole.
        EXPECT_NEAR(car.resetTime, CarAISystem::kResetGrace, 1e-4f);
        EXPECT_NEAR(engine::dot(car.myRb->velocity(), car.transform().forward()), 5.0f, 1e-3f);
        EXPECT_NEAR(car.transform().forward().z, 1.0f, 1e-4f);
    }
}

TEST_F(CarAISystemHighwayTest, TwoTrafficCarsThatCollideAreBothPutBack) {
    road(LevelType::FreeTwoWay);
    pool = scenes::buildTrafficPool(2);
    CarAISystem& a = bringToLife(*pool[0]);
    CarAISystem& b = bringToLife(*pool[1]);
    frames(1, kStep);
    const Vec3 lanePoint = map.lanePlace(300.0f, 1, 0, true, a.transform().position().y).position;
    // In two-way traffic a car may start facing either way; both are turned forward so that the
    // first runs into the second.
    for (CarAISystem* car : {&a, &b})
        car->transform().setEulerAngles({0.0f, 0.0f, 0.0f});
    a.transform().setPosition(lanePoint);
    // Seven metres at 25 m/s is about 0.28 s of driving before they meet.
    b.transform().setPosition(lanePoint + Vec3{0.0f, 0.0f, 7.0f});
    a.myRb->setVelocity({0.0f, 0.0f, 25.0f});
    b.myRb->setVelocity(Vec3::zero());
    int frame = 0;
    // The other car stands in the way at 7 m, so being 20 m from the start is taken as having been
    // put back.
    for (; frame < 100 && (a.transform().position() - lanePoint).magnitude() < 20.0f; ++frame)
        frames(1, kStep);
    ASSERT_LT(frame, 100) << "they never met";
    for (CarAISystem* car : {&a, &b}) {
        // The standing car was 7 m from this point, so more than 8 m means that it was moved as
        // well.
        EXPECT_GT((car->transform().position() - lanePoint).magnitude(), 8.0f) << car->name();
        // Nearly the whole grace is left, so both were put back within the last frames and not one
        // long after the other.
        EXPECT_GT(car->resetTime, CarAISystem::kResetGrace - 2.0f * kStep) << car->name();
        EXPECT_NEAR(car->myRb->velocity().magnitude(), 5.0f, 0.5f) << car->name();
        EXPECT_FALSE(map.leftRoad(car->transform().position())) << car->name();
    }
}

}  // namespace
}  // namespace game

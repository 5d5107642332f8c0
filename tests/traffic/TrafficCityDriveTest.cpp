#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/physics/Collision.hpp"
#include "traffic/TrafficFixture.hpp"

namespace {

using engine::Vec3;
using game::CarAISystem;
using game::Waypoint;

float distanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
    const float abx = b.x - a.x, abz = b.z - a.z, apx = p.x - a.x, apz = p.z - a.z;
    const float length2 = abx * abx + abz * abz;
    const float t = length2 > 0.0f ? std::clamp((apx * abx + apz * abz) / length2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(apx - abx * t, apz - abz * t);
}

// Horizontal distance from a point to a path's centre line.
float distanceToPath(Vec3 p, const Waypoint& path) {
    float nearest = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 1 < path.points.size(); ++i)
        nearest =
            std::min(nearest, distanceToSegment(p, path.points[i].position, path.points[i + 1].position));
    return nearest;
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Notes when the car has touched another traffic car, and counts the hard contacts: both cars of a
// contact hear it, so a crash counts half on each.
class CrashWatch : public engine::Component {
  public:
    // m/s between the two cars, above which a contact is a crash rather than a nudge.
    static constexpr float kHard = 2.0f;
    bool crashed = false;
    int hardContacts = 0;
    void onCollisionEnter(const engine::Collision& collision) override {
        if (collision.tag != CarAISystem::kTag) return;
        crashed = true;
        if (collision.relativeVelocity.magnitude() > kHard) ++hardContacts;
    }
};

class TrafficCityDriveTest : public testing_support::TrafficFixture {};

// A hundred cars, twice the densest traffic a level asks for, for five minutes: every car keeps to its
// lane until a crash, none leaves the city or turns into NaN, none stands still for long with nothing
// in front of it and no crossing to give way at, the crossings' right of way keeps the hard crashes to
// a few, and no car is left standing for good.
TEST_F(TrafficCityDriveTest, AHundredCarsKeepTheirLanesForFiveMinutes) {
    playing(game::LevelType::FreeRide);
    buildCity();
    const std::vector<CarAISystem*> cars = bringToLife(100);
    const float laneWidth = game::WaypointSystem::instance->stripWidth;
    struct Watch {
        // The path driven and the two before it: a car takes a path's last point, and the first of
        // the next, while still short of them.
        const Waypoint* paths[3] = {};
        float standing = 0.0f;
        float still = 0.0f, longestStill = 0.0f;
        CrashWatch* crash = nullptr;
    };
    std::vector<Watch> watch(cars.size());
    for (std::size_t i = 0; i < cars.size(); ++i)
        watch[i].crash = &cars[i]->gameObject().addComponent<CrashWatch>();
    float travelled = 0.0f, worstOffset = 0.0f;
    for (int frame = 0; frame < 15000; ++frame) {
        frames(1, kStep);
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const CarAISystem& car = *cars[i];
            Watch& w = watch[i];
            ASSERT_TRUE(car.gameObject().activeSelf()) << car.name() << " was left out";
            const Vec3 at = car.transform().position();
            ASSERT_TRUE(finite(at) && finite(car.transform().eulerAngles()))
                << car.name() << " frame " << frame;
            ASSERT_TRUE(std::abs(at.x) < 700.0f && std::abs(at.z) < 700.0f && at.y > -0.5f && at.y < 4.0f)
                << car.name() << " left the city at " << at.x << ", " << at.y << ", " << at.z;
            if (car.waypoint != w.paths[0]) {
                std::rotate(std::begin(w.paths), std::end(w.paths) - 1, std::end(w.paths));
                w.paths[0] = car.waypoint;
            }
            float offset = std::numeric_limits<float>::max();
            for (const Waypoint* path : w.paths)
                if (path) offset = std::min(offset, distanceToPath(at, *path));
            if (!w.crash->crashed) {
                worstOffset = std::max(worstOffset, offset);
                ASSERT_LE(offset, laneWidth)
                    << car.name() << " strayed from " << w.paths[0]->label() << " at frame " << frame;
                ASSERT_GT(car.transform().up().y, 0.9f) << car.name() << " rolled over at frame " << frame;
            }
            const float speed = car.getSpeedWithoutClamp();
            travelled += speed / 3.6f * kStep;
            // Blocked: its ray sees something it must not drive into.
            const bool blocked = car.yielding() || (car.rays.cache && car.rays.cache->distance < 10.0f);
            w.standing = speed < 1.0f && !blocked ? w.standing + kStep : 0.0f;
            w.still = speed < 1.0f ? w.still + kStep : 0.0f;
            w.longestStill = std::max(w.longestStill, w.still);
            ASSERT_LT(w.standing, 20.0f)
                << car.name() << " stands still with the road clear on " << w.paths[0]->label();
        }
    }
    const long crashed =
        std::count_if(watch.begin(), watch.end(), [](const Watch& w) { return w.crash->crashed; });
    int hardContacts = 0;
    long stuck = 0;
    for (const Watch& w : watch) {
        hardContacts += w.crash->hardContacts;
        stuck += w.longestStill > 30.0f ? 1 : 0;
    }
    std::printf(
        "worst offset %.2f m before a crash; %ld of %zu cars touched another; %d hard crashes; %ld "
        "cars stood over 30 s; %.0f m driven per car\n",
        worstOffset, crashed, cars.size(), hardContacts / 2, stuck,
        travelled / static_cast<float>(cars.size()));
    // Without a right of way at the crossings these cars crash some sixty times, and several stand for good.
    EXPECT_LE(hardContacts / 2, 5);
    EXPECT_EQ(stuck, 0);
    // The cars drive, not just stand in their lanes: well over a kilometre each in five minutes.
    EXPECT_GT(travelled / static_cast<float>(cars.size()), 1500.0f);
}

}  // namespace

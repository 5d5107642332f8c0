/*
 * Drives a car along the shipped highway for 20 km and stands cars in each of its lanes. Setup
 * builds the road, puts the player on it, starts the map and then gives the car its driver, which
 * steers by the car's place on the road group. The long drive runs the map's update after each
 * physics step and compares road and distance with the frame before; the lane test leaves the
 * update out, so its road stays put.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Mathf.hpp"
#include "traffic/HighwayFixture.hpp"
#include "vehicle/CarAssembly.hpp"
#include "vehicle/DriverInput.hpp"

namespace {

using engine::Vec3;

// The shipped road and its fastest car, flat out for 20 km with a driver who holds the right lane.
class HighwayDriveTest : public testing_support::HighwayFixture {
  protected:
    void SetUp() override {
        buildRoad(game::loadHighwayContent().highway);
        playerAt(road.origin + Vec3{0.0f, rideHeight, 0.0f}, "gt");
        // Start() moves the car onto the road's group, so both the road and the player must exist
        // before it.
        map.Start();
        car->hooks.driver = [this] { return holdLane(); };
    }

    // Full throttle, steering back onto the lane's middle and along the road.
    game::DriverInput holdLane() const {
        const float lane = map.stripWidth * 0.5f;
        const float offset = car->transform().localPosition().x - lane;
        // deltaAngle() folds the yaw around zero: 359 degrees becomes -1, a small correction and
        // not nearly a full turn.
        const float yaw = engine::deltaAngle(0.0f, car->transform().eulerAngles().y);
        const float drift = car->carRb->velocity().x;
        game::DriverInput input;
        input.pedal = 1.0f;
        // Each term steers against its error, and the drift term damps the swing across the lane.
        // Two metres right of the middle with no yaw or drift gives -0.25 * 2 = -0.5; six metres
        // would give -1.5 and is cut to -1.
        input.steering = engine::clamp(-0.25f * offset - 0.08f * yaw - 0.15f * drift, -1.0f, 1.0f);
        input.steeringWheel = input.steering;
        return input;
    }
};

TEST_F(HighwayDriveTest, A20KilometreDriveKeepsTheRoadInOnePieceAheadOfTheCarAndTheDistanceSmooth) {
    const float length = map.partLength;
    const int count = static_cast<int>(map.parts.size());
    float distance = map.Distance();
    float fastest = 0.0f;
    int shifts = 0;
    float groupZ = map.partGroup->position().z;
    const engine::Transform* first = map.parts.front().get();
    int recycled = 0;
    // The frame limit ends a drive that stalls: 40000 frames of 0.02 s are 800 s, in which 20 km
    // takes an average of 25 m/s.
    for (int frame = 0; frame < 40000 && map.Distance() < 20000.0f; ++frame) {
        driveFrame();
        const Vec3 at = car->transform().position();
        ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << "frame " << frame;
        // Metres driven this frame: never a jump, whatever the road did.
        const float step = map.Distance() - distance;
        // The top speed is updated before it bounds the step: at 60 m/s a frame may add less than
        // 60 * 0.02 + 0.1 = 1.3 m.
        fastest = std::max(fastest, car->carRb->velocity().z);
        ASSERT_GT(step, -0.1f) << "frame " << frame;
        ASSERT_LT(step, fastest * kStep + 0.1f) << "frame " << frame;
        distance = map.Distance();
        if (map.partGroup->position().z != groupZ) {
            ++shifts;
            EXPECT_FLOAT_EQ(groupZ - map.partGroup->position().z, game::HighwayMap::resetDistance);
            groupZ = map.partGroup->position().z;
        }
        if (map.parts.front().get() != first) {
            ++recycled;
            first = map.parts.front().get();
        }
        // The parts lie end to end, and the car is never near either end of the road.
        for (int i = 1; i < count; ++i)
            ASSERT_NEAR(partZ(i) - partZ(i - 1), length, 0.01f) << "frame " << frame << ", part " << i;
        ASSERT_LT(at.z, partZ(0) + 5.0f * length) << "frame " << frame;
        ASSERT_LT(std::fabs(at.z), 1500.0f) << "coordinates stay small";
        // On its wheels, on the road.
        const Vec3 local = car->transform().localPosition();
        ASSERT_LT(std::fabs(local.x), road.halfRoadWidth()) << "frame " << frame;
        ASSERT_GT(local.y, 0.0f) << "frame " << frame;
    }
    EXPECT_GE(map.Distance(), 20000.0f);
    EXPECT_GT(fastest * 3.6f, 200.0f) << "flat out";
    // A shift every 500 m makes 20000 / 500 = 40, and one part recycled per 100 m makes 200; one
    // more or less depends on where the drive begins and ends.
    EXPECT_NEAR(shifts, 40, 1);
    EXPECT_NEAR(recycled, 200, 1);
    EXPECT_GE(car->transform().position().z, partZ(0) + 2.0f * length);
}

TEST_F(HighwayDriveTest, CarsPutInEachLaneOfEitherRoadKindStandOnTheAsphaltInTheirLane) {
    const game::CarContentList cars = game::loadCarContent();
    for (const bool twoWay : {false, true}) {
        for (int direction : {1, -1}) {
            for (int lane = 0; lane < game::HighwayMap::laneCount(twoWay); ++lane) {
                SCOPED_TRACE(testing::Message() << (twoWay ? "two-way" : "one-way") << ", direction "
                                                << direction << ", lane " << lane);
                const float along =
                    100.0f + 60.0f * static_cast<float>(lane) + (direction < 0 ? 30.0f : 0.0f);
                const game::HighwayPlace place = map.lanePlace(along, direction, lane, twoWay, rideHeight);
                game::CarMovement& parked = game::assembleCar(*cars.find("hatch"), place.position,
                                                              place.heading, game::GameMode::Menu);
                parked.gameObject().setActive(true);
                seconds(1.5f);
                const Vec3 at = parked.transform().position();
                EXPECT_NEAR(at.x, place.position.x, 0.2f);
                EXPECT_NEAR(at.y, place.position.y, 0.35f) << "on its wheels on the road";
                EXPECT_NEAR(engine::deltaAngle(place.heading, parked.transform().eulerAngles().y), 0.0f,
                            1.0f);
                // Inside its lane: the lane's edges are whole lane widths from the centre line.
                const float fromCentre = (at.x - road.origin.x) / map.stripWidth;
                // Taking off the floor leaves the place inside the lane, left of the centre line
                // too: 1.5 - 1 = 0.5 and -0.5 - (-1) = 0.5.
                EXPECT_NEAR(fromCentre - std::floor(fromCentre), 0.5f, 0.1f);
                EXPECT_LT(std::fabs(fromCentre), 2.0f) << "within the four lanes";
                engine::GameObject::destroy(parked.gameObject());
                frames(1, kStep);
            }
        }
    }
}

}  // namespace

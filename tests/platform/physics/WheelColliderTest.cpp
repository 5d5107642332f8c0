#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/math/Mathf.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/PhysicsTestSupport.hpp"
#include "platform/physics/WheelCollider.hpp"

namespace {

using namespace engine;

constexpr float kRadius = 0.35f;
constexpr float kTravel = 0.3f;
constexpr float kMass = 1200.0f;
// Wheel mounts sit at the body's origin height, so at rest the body stands radius plus the extended
// half of the travel above the ground.
constexpr float kRestHeight = kRadius + kTravel * 0.5f;

// A box chassis of 1200 kg on four wheels: front left, front right, rear left, rear right.
class WheelColliderTest : public testing_support::PhysicsFixture {
  protected:
    void SetUp() override {
        ground();
        car = &GameObject::create("Car");
        car->transform().setPosition({0, kRestHeight + 0.2f, 0});
        body = &car->addComponent<Rigidbody>();
        body->setMass(kMass);
        car->addComponent<BoxCollider>().setSize({1.8f, 0.5f, 4.2f});
        car->getComponent<BoxCollider>()->setCenter({0, 0.35f, 0});
        body->setCenterOfMass({0, 0.1f, 0});
        const Vec3 mounts[] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
        for (int i = 0; i < 4; ++i) {
            GameObject& w = GameObject::create("Wheel" + std::to_string(i));
            w.transform().setParent(&car->transform(), false);
            w.transform().setLocalPosition(mounts[i]);
            wheels[i] = &w.addComponent<WheelCollider>();
            wheels[i]->setRadius(kRadius);
            wheels[i]->setSuspensionDistance(kTravel);
        }
    }

    void settle() { seconds(3.0f); }
    float speed() const { return body->velocity().magnitude(); }
    float heading() const { return car->transform().eulerAngles().y; }
    void motor(float torque, bool front = false) {
        for (int i = front ? 0 : 2; i < (front ? 2 : 4); ++i)
            wheels[i]->setMotorTorque(torque);
    }
    void brake(float torque, bool frontOnly = false) {
        for (int i = 0; i < (frontOnly ? 2 : 4); ++i)
            wheels[i]->setBrakeTorque(torque);
    }
    void steer(float degrees) {
        wheels[0]->setSteerAngle(degrees);
        wheels[1]->setSteerAngle(degrees);
    }
    // Rolls at a speed, then holds it with the rear motor, as a driver would.
    void cruise(float target, float duration) {
        for (int i = 0; i < static_cast<int>(duration * 50); ++i) {
            motor(clamp((target - speed()) * 800.0f, -300.0f, 600.0f));
            seconds(0.02f);
        }
    }

    GameObject* car = nullptr;
    Rigidbody* body = nullptr;
    std::array<WheelCollider*, 4> wheels{};
};

TEST_F(WheelColliderTest, SettlesAtTheSuspensionRestHeightWithoutDrifting) {
    settle();
    EXPECT_NEAR(car->transform().position().y, kRestHeight, 0.005f);
    const Vec3 settled = car->transform().position();
    seconds(5.0f);
    EXPECT_LT(distance(car->transform().position(), settled), 1e-3f);
    EXPECT_LT(angle(car->transform().rotation(), Quat::identity()), 0.1f);
    for (WheelCollider* w : wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, kMass * 9.81f / 4.0f, 30.0f);
        EXPECT_NEAR(w->sprungMass(), kMass / 4.0f, 1.0f);
        EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
        Vec3 position;
        Quat rotation;
        w->GetWorldPose(position, rotation);
        EXPECT_NEAR(position.y, kRadius, 0.005f);  // the wheel stands on the ground
    }
}

TEST_F(WheelColliderTest, MotorTorqueDrivesTheCarStraightAhead) {
    settle();
    motor(400.0f);
    seconds(3.0f);
    // 2 x 400 N m over 0.35 m on 1200 kg: about 1.9 m/s^2, less the wheels' own spin-up.
    EXPECT_NEAR(body->velocity().z, 5.5f, 0.5f);
    EXPECT_NEAR(car->transform().position().x, 0.0f, 0.01f);
    EXPECT_NEAR(heading(), 0.0f, 0.2f);
    const float rolling = body->velocity().z / kRadius * 60.0f / (2.0f * kPi);
    EXPECT_GT(wheels[2]->rpm(), rolling);  // a driven wheel turns a little faster than the ground
    EXPECT_LT(wheels[2]->rpm(), rolling * 1.1f);
    EXPECT_NEAR(wheels[0]->rpm(), rolling, 2.0f);  // free front wheels roll along
    WheelHit hit;
    ASSERT_TRUE(wheels[2]->GetGroundHit(hit));
    EXPECT_GT(hit.forwardSlip, 0.01f);
    EXPECT_NEAR(hit.forwardDir.z, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.sidewaysDir.x, 1.0f, 1e-3f);
}

TEST_F(WheelColliderTest, BrakeTorqueStopsTheCarAndHoldsIt) {
    settle();
    cruise(20.0f, 12.0f);
    ASSERT_NEAR(speed(), 20.0f, 0.5f);
    motor(0.0f);
    const float start = car->transform().position().z;
    brake(1000.0f, true);  // the foot brake works on the front axle
    float stoppedAfter = 0.0f;
    for (int i = 0; i < 500 && speed() > 0.01f; ++i) {
        seconds(0.02f);
        stoppedAfter += 0.02f;
    }
    const float stoppingDistance = car->transform().position().z - start;
    // 2 x 1000 N m over 0.35 m: 4.8 m/s^2, so 42 m from 20 m/s while the front tyres hold.
    EXPECT_NEAR(stoppingDistance, 42.0f, 3.0f);
    EXPECT_NEAR(stoppedAfter, 4.2f, 0.4f);
    seconds(1.0f);  // it rocks back on its springs
    const Vec3 stopped = car->transform().position();
    seconds(3.0f);
    EXPECT_LT(distance(car->transform().position(), stopped), 1e-3f);
    for (WheelCollider* w : wheels)
        EXPECT_NEAR(w->rpm(), 0.0f, 0.5f);
}

TEST_F(WheelColliderTest, LockedWheelsSlideFurtherThanRollingOnes) {
    settle();
    cruise(20.0f, 12.0f);
    motor(0.0f);
    const float start = car->transform().position().z;
    brake(5000.0f);
    seconds(8.0f);
    EXPECT_LT(speed(), 0.01f);
    // Sliding on the forward asymptote (half the peak grip): about 40 m.
    EXPECT_NEAR(car->transform().position().z - start, 40.8f, 4.0f);
}

TEST_F(WheelColliderTest, TheAntiLockBrakesAtPeakGripWhereLockedWheelsWouldSlide) {
    settle();
    cruise(20.0f, 12.0f);
    motor(0.0f);
    for (WheelCollider* w : wheels)
        w->setAntiLock(true);
    const float start = car->transform().position().z;
    brake(5000.0f);
    seconds(1.0f);
    EXPECT_GT(wheels[0]->rpm(), 50.0f) << "the wheels keep turning under the brake";
    seconds(7.0f);
    EXPECT_LT(speed(), 0.01f);
    // Near the forward peak (a grip of 1): about 21 m, against 41 m locked.
    EXPECT_NEAR(car->transform().position().z - start, 21.5f, 2.5f);
    seconds(2.0f);
    const Vec3 stopped = car->transform().position();
    seconds(2.0f);
    EXPECT_LT(distance(car->transform().position(), stopped), 1e-3f) << "and holds the car once it stands";
}

TEST_F(WheelColliderTest, BrakesHoldAParkedCarOnASlope) {
    physics().setGravity(Quat::euler(6.0f, 0, 0) * Vec3(0, -9.81f, 0));  // the ground tilts forward
    brake(1500.0f);
    settle();
    const Vec3 parked = car->transform().position();
    seconds(5.0f);
    EXPECT_LT(distance(car->transform().position(), parked), 2e-3f);
    brake(0.0f);
    seconds(2.0f);
    EXPECT_GT(distance(car->transform().position(), parked), 0.5f);  // released, it rolls away
}

TEST_F(WheelColliderTest, SteeringTurnsTheCarIntoACurve) {
    settle();
    cruise(10.0f, 5.0f);
    steer(15.0f);
    cruise(10.0f, 1.0f);
    // Turned right (+x): on a 2.6 m wheelbase 15 degrees make a 9.7 m circle, at most 59 degrees a second.
    EXPECT_GT(car->transform().position().x, 2.0f);
    EXPECT_GT(heading(), 35.0f);
    EXPECT_LT(heading(), 62.0f);
    Vec3 position;
    Quat rotation;
    wheels[0]->GetWorldPose(position, rotation);  // spun about its axle, which is steered
    EXPECT_NEAR(angle(rotation * Vec3::right(), car->transform().right()), 15.0f, 0.5f);
}

TEST_F(WheelColliderTest, LoweringRearSidewaysGripRaisesTheirSlip) {
    auto rearSlip = [&](float stiffness) {
        SetUp();  // a fresh car on the same ground, away from the last one
        car->transform().setPosition({stiffness * 200.0f, kRestHeight, 0});
        for (int i = 2; i < 4; ++i) {
            WheelFrictionCurve curve = wheels[i]->sidewaysFriction();
            curve.stiffness = stiffness;
            wheels[i]->setSidewaysFriction(curve);
        }
        settle();
        cruise(14.0f, 5.0f);
        steer(20.0f);
        float peak = 0.0f;
        for (int i = 0; i < 100; ++i) {
            cruise(14.0f, 0.02f);
            WheelHit hit;
            if (wheels[3]->GetGroundHit(hit)) peak = std::max(peak, std::fabs(hit.sidewaysSlip));
        }
        return peak;
    };
    const float firm = rearSlip(1.0f);
    const float loose = rearSlip(0.3f);
    EXPECT_GT(firm, 0.02f);
    EXPECT_GT(loose, firm * 2.0f);
    EXPECT_GT(loose, 0.35f);  // enough to draw skid marks
}

TEST_F(WheelColliderTest, GripActingAtARaisedForcePointLeansTheBodyLessInATurn) {
    auto lean = [&](float forcePoint) {
        SetUp();
        car->transform().setPosition(
            {100.0f + forcePoint * 300.0f, kRestHeight, 0});  // clear of the first car
        for (WheelCollider* w : wheels)
            w->setForceAppPointDistance(forcePoint);
        settle();
        cruise(14.0f, 5.0f);
        steer(12.0f);
        cruise(14.0f, 2.0f);
        return std::asin(std::fabs(dot(car->transform().right(), Vec3::up()))) * kRad2Deg;  // roll alone
    };
    const float atContact = lean(0.0f);
    // The centre of mass stands radius + rest travel + 0.1 above the ground: 0.6 m.
    const float underCentre = lean(0.5f);
    EXPECT_GT(atContact, 1.0f);
    EXPECT_LT(underCentre, atContact * 0.3f);
}

TEST_F(WheelColliderTest, AFastCarKeepsItsRideHeightWhenItsBodyIsPitched) {
    // Rear mounts set lower: the body rests nose up, as a car squatting under power does.
    for (int i = 2; i < 4; ++i)
        wheels[i]->transform().setLocalPosition(wheels[i]->transform().localPosition() + Vec3{0, -0.08f, 0});
    settle();
    const float rest = car->transform().position().y;
    ASSERT_GT(angle(car->transform().up(), Vec3::up()), 1.0f);
    cruise(30.0f, 25.0f);
    ASSERT_NEAR(speed(), 30.0f, 1.0f);
    EXPECT_NEAR(car->transform().position().y, rest, 0.01f) << "the damper reads no travel from the speed";
    for (WheelCollider* w : wheels)
        EXPECT_TRUE(w->isGrounded());
}

TEST_F(WheelColliderTest, AHardLandingStopsOnTheBumpStopsWithTheBodyOffTheGround) {
    car->transform().setPosition({0, 2.0f, 0});
    for (WheelCollider* w : wheels)
        w->setSuspensionSpring({35000.0f, 800.0f, 0.5f});  // soft dampers, so the springs run out of travel
    float lowest = 10.0f;
    for (int i = 0; i < 300; ++i) {
        seconds(0.02f);
        lowest = std::min(lowest, car->transform().position().y);
    }
    // Without the stops the body comes down on its floor (its origin 0.1 under the ground).
    EXPECT_GT(lowest, 0.15f) << "the wheel mounts stay well above the ground";
    EXPECT_NEAR(car->transform().position().y, kRestHeight, 0.01f) << "and settles back at rest";
}

TEST_F(WheelColliderTest, AWheelInTheAirHangsAtFullTravelAndSpinsFreely) {
    car->transform().setPosition({0, 5, 0});
    body->setIsKinematic(true);
    motor(100.0f);
    seconds(0.5f);
    EXPECT_FALSE(wheels[2]->isGrounded());
    WheelHit hit;
    EXPECT_FALSE(wheels[2]->GetGroundHit(hit));
    Vec3 position;
    Quat rotation;
    wheels[2]->GetWorldPose(position, rotation);
    EXPECT_NEAR(position.y, 5.0f - kTravel, 1e-4f);
    // A kinematic (showroom) car does not turn its wheels.
    EXPECT_FLOAT_EQ(wheels[2]->rpm(), 0.0f);
}

// Where the car stood and faced at the end of each leg of a scripted drive.
struct TrackPoint {
    const char* leg;
    Vec3 position;
    float heading;
};

// A drive through every regime of the tyre, on the track it took when it was recorded: short-cuts in
// the tyre's sums must leave the car where it was, to within a few millimetres.
TEST_F(WheelColliderTest, AScriptedDriveKeepsToItsRecordedTrack) {
    const TrackPoint recorded[] = {
        {"away", {0.000000f, 0.499979f, 21.856640f}, 0.0000f},
        {"locked slide", {-0.061526f, 0.499915f, 27.855974f}, 358.0494f},
        {"bend", {4.011466f, 0.499175f, 42.297649f}, 36.8444f},
        {"anti-lock in the bend", {7.690338f, 0.499461f, 46.524166f}, 49.3308f},
        {"drift", {19.012310f, 0.499857f, 48.719841f}, 265.0616f},
        {"reverse", {23.942831f, 0.499979f, 48.167557f}, 274.6483f},
        {"stopped", {26.024214f, 0.500000f, 47.998291f}, 274.6482f},
    };
    auto rearGrip = [&](float stiffness) {
        for (int i = 2; i < 4; ++i) {
            WheelFrictionCurve curve = wheels[i]->sidewaysFriction();
            curve.stiffness = stiffness;
            wheels[i]->setSidewaysFriction(curve);
        }
    };
    auto antiLock = [&](bool on) {
        for (WheelCollider* w : wheels)
            w->setAntiLock(on);
    };
    // Each leg sets the controls, then drives for its seconds.
    const std::pair<std::function<void()>, float> legs[] = {
        {[&] { motor(1200.0f); }, 4.0f},
        {[&] { motor(0.0f), brake(4000.0f), steer(-4.0f); }, 0.6f},
        {[&] { brake(0.0f), motor(600.0f), steer(8.0f); }, 1.5f},
        {[&] { motor(0.0f), antiLock(true), brake(1500.0f), steer(6.0f); }, 0.6f},
        {[&] { antiLock(false), brake(0.0f), motor(1200.0f), rearGrip(0.4f), steer(20.0f); }, 2.0f},
        {[&] { rearGrip(1.0f), steer(0.0f), motor(-600.0f); }, 1.5f},
        {[&] { motor(0.0f), brake(3000.0f); }, 2.0f},
    };
    seconds(1.0f);
    for (std::size_t i = 0; i < std::size(legs); ++i) {
        legs[i].first();
        seconds(legs[i].second);
        const Vec3 at = car->transform().position();
        EXPECT_LT(distance(at, recorded[i].position), 0.003f) << recorded[i].leg;
        EXPECT_NEAR(deltaAngle(heading(), recorded[i].heading), 0.0f, 0.05f) << recorded[i].leg;
    }
}

}  // namespace

namespace {

using namespace engine;

TEST_F(WheelColliderTest, BrokenWheelValuesKeepTheOldOnesAndSaySo) {
    log::Capture capture;
    wheels[0]->setRadius(std::nanf(""));
    wheels[0]->setSuspensionDistance(-1.0f);
    EXPECT_FLOAT_EQ(wheels[0]->radius(), kRadius);
    EXPECT_FLOAT_EQ(wheels[0]->suspensionDistance(), kTravel);
    EXPECT_TRUE(capture.contains("wheel 'Wheel0': radius"));
    EXPECT_TRUE(capture.contains("wheel 'Wheel0': suspensionDistance"));
}

TEST_F(WheelColliderTest, ANegativeBrakeTorqueBrakesNothing) {
    settle();
    cruise(10.0f, 4.0f);
    motor(0.0f);
    brake(-5000.0f);
    EXPECT_FLOAT_EQ(wheels[0]->brakeTorque(), 0.0f);
    seconds(1.0f);
    EXPECT_GT(speed(), 9.8f);
}

}  // namespace

namespace {

TEST_F(WheelColliderTest, ACopiedCarDrivesOnItsOwnBody) {
    wheels[0]->setRadius(0.4f);
    GameObject& copy = GameObject::instantiate(*car, {20, kRestHeight + 0.2f, 0}, Quat::identity());
    settle();
    auto copies = copy.getComponentsInChildren<WheelCollider>();
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_FLOAT_EQ(copies[0]->radius(), 0.4f);
    for (WheelCollider* w : copies)
        EXPECT_EQ(w->attachedRigidbody(), copy.getComponent<Rigidbody>());
    EXPECT_FLOAT_EQ(copy.getComponent<Rigidbody>()->mass(), kMass);
    for (WheelCollider* w : copies)
        w->setMotorTorque(300.0f);
    seconds(1.0f);
    EXPECT_GT(copy.getComponent<Rigidbody>()->velocity().z, 1.0f);
    EXPECT_LT(body->velocity().magnitude(), 0.01f);  // the original stays parked
}

}  // namespace

namespace {

// Every wheel finds what is under it, whatever stands under the others: a static plank, a loose pallet,
// a box on a layer the car passes through, or the bare ground.
TEST_F(WheelColliderTest, EachWheelStandsOnWhatIsUnderItself) {
    physics().setLayerCollision(0, 6, false);
    box("Plank", {-0.8f, 0.05f, 1.3f}, {0.6f, 0.1f, 0.6f}, 0.0f);
    box("Ghost", {0.8f, 0.1f, 1.3f}, {0.6f, 0.2f, 0.6f}, 0.0f).setLayer(6);
    box("Pallet", {0.8f, 0.1f, -1.3f}, {1.0f, 0.2f, 1.0f}, 200.0f);
    seconds(1.0f);
    const struct {
        const char* ground;
        float height;
    } expected[] = {{"Plank", 0.1f}, {"Ground", 0.0f}, {"Ground", 0.0f}, {"Pallet", 0.2f}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("wheel " + std::to_string(i));
        WheelHit hit;
        ASSERT_TRUE(wheels[i]->GetGroundHit(hit));
        ASSERT_TRUE(hit.collider);
        EXPECT_EQ(hit.collider->gameObject().name(), expected[i].ground);
        EXPECT_NEAR(hit.point.y, expected[i].height, 0.01f);
    }
}

}  // namespace

namespace {

// Wheels on a bumpy mesh, turned and moved away from the world's origin, find its surface exactly where
// a ray from the world does: the same point and normal on the same triangle.
TEST_F(WheelColliderTest, WheelsOnAMeshStandOnItsSurface) {
    constexpr int kCells = 12;
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (int i = 0; i <= kCells; ++i)
        for (int j = 0; j <= kCells; ++j) {
            const float x = static_cast<float>(i) - kCells * 0.5f, z = static_cast<float>(j) - kCells * 0.5f;
            vertices.push_back({x, 0.2f + 0.05f * std::sin(x * 1.3f) + 0.04f * std::cos(z * 0.9f), z});
        }
    auto at = [](int i, int j) { return static_cast<std::uint32_t>(i * (kCells + 1) + j); };
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j)
            for (std::uint32_t index :
                 {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)})
                indices.push_back(index);
    GameObject& terrain = GameObject::create("Terrain");
    terrain.transform().setPosition({40, 0.1f, -25});
    terrain.transform().setRotation(Quat::angleAxis(30.0f, Vec3::up()));
    terrain.addComponent<MeshCollider>().setMesh(vertices, indices);
    car->transform().setPosition({40, kRestHeight + 0.5f, -25});
    seconds(1.0f);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("wheel " + std::to_string(i));
        WheelHit hit;
        ASSERT_TRUE(wheels[i]->GetGroundHit(hit));
        ASSERT_TRUE(hit.collider);
        EXPECT_EQ(hit.collider->gameObject().name(), "Terrain");
        const auto probe = physics().raycast(hit.point + Vec3::up(), Vec3::down(), 2.0f);
        ASSERT_TRUE(probe);
        EXPECT_LT(distance(probe->point, hit.point), 1e-3f);
        EXPECT_LT(distance(probe->normal, hit.normal), 1e-3f);
    }
}

}  // namespace

namespace {

// A held car's wheels see statics come, move and go under them, in the next step and once Bullet has
// filed them among its still objects.
TEST_F(WheelColliderTest, WheelsSeeStaticsComeMoveAndGo) {
    body->setIsKinematic(true);
    car->transform().setPosition({0, kRestHeight, 0});
    auto under = [&](int wheel) {
        WheelHit hit;
        return wheels[wheel]->GetGroundHit(hit) && hit.collider ? hit.collider->gameObject().name()
                                                                : std::string("nothing");
    };
    auto expectUnder = [&](const char* left, const char* right, const char* when) {
        for (int steps : {1, 10}) {
            seconds(0.02f * static_cast<float>(steps));
            EXPECT_EQ(under(0), left) << when << ", after " << steps << " steps";
            EXPECT_EQ(under(1), right) << when << ", after " << steps << " steps";
        }
    };
    expectUnder("Ground", "Ground", "bare ground");
    GameObject& plank = box("Plank", {-0.8f, 0.05f, 1.3f}, {0.6f, 0.1f, 0.6f}, 0.0f);
    expectUnder("Plank", "Ground", "a plank put under the left wheel");
    plank.transform().setPosition({0.8f, 0.05f, 1.3f});
    expectUnder("Ground", "Plank", "the plank moved under the right wheel");
    GameObject::destroy(plank);
    seconds(0.02f);  // it goes at the end of this frame, after the step
    expectUnder("Ground", "Ground", "the plank gone");
}

}  // namespace

namespace {

// A block of triangles: a static mesh.
void meshBlock(const char* name, Vec3 centre, Vec3 size) {
    std::vector<Vec3> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back({(i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y,
                           (i & 4 ? 0.5f : -0.5f) * size.z});
    const std::vector<std::uint32_t> faces = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                              2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    GameObject& block = GameObject::create(name);
    block.setTag(name);
    block.transform().setPosition(centre);
    block.addComponent<MeshCollider>().setMesh(corners, faces);
}

// Driving on its wheels does not let a car's body pass through a static mesh: it hits the wall and hears
// of it.
TEST_F(WheelColliderTest, ACarOnItsWheelsStillHitsAMeshWall) {
    meshBlock("Wall", {0, 1.0f, 12.0f}, {10.0f, 2.0f, 0.5f});
    auto& log = car->addComponent<testing_support::CollisionLog>();
    settle();
    cruise(8.0f, 3.0f);
    motor(300.0f);
    seconds(1.0f);
    EXPECT_EQ(log.tags, std::vector<std::string>{"Wall"});
    EXPECT_LT(car->transform().position().z, 12.0f - 0.25f - 2.1f + 0.1f) << "the body stops at the wall";
}

// On wheels too small to reach the ground, a car dropped onto a static mesh lands on its body, on the
// mesh, not through it.
TEST_F(WheelColliderTest, ACarOnTinyWheelsLandsOnAMesh) {
    meshBlock("Slab", {0, 0.75f, 0}, {20.0f, 0.5f, 20.0f});
    for (WheelCollider* w : wheels) {
        w->setRadius(0.05f);
        w->setSuspensionDistance(0.05f);
    }
    car->transform().setPosition({0, 2.5f, 0});
    seconds(3.0f);
    // The body's floor is 0.1 above its origin.
    EXPECT_NEAR(car->transform().position().y, 0.9f, 0.05f);
}

}  // namespace

/*
 * Checks how Wheels passes brake, drive, grip, steering and suspension settings on to four physics
 * wheels, without the rest of the car. SetUp builds the wheels and binds them through Start before
 * a test begins. No frames are run: the tests read the values straight back from the physics
 * wheels, and a repeated call stands for the next frame. The order front left, front right, rear
 * left, rear right is the same in physics, brakes and Wheels::all, and the expected arrays depend
 * on it.
 */
#include "vehicle/Wheels.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/GameObject.hpp"
#include "support/EngineFixture.hpp"

namespace {

using engine::WheelCollider;
using engine::WheelFrictionCurve;
using game::Wheels;

// Its peak and asymptote values differ from the 1.0 and 0.75 that the hand brake sets, so loosened
// and restored grip cannot be confused.
const WheelFrictionCurve kSideways{0.2f, 1.6f, 0.5f, 1.3f, 1.0f};

// Four physics wheels under a body, each with its model as first child; rear-wheel drive.
class WheelsTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        engine::GameObject& body = engine::GameObject::create("Car");
        body.addComponent<engine::Rigidbody>().setMass(1000.0f);
        body.addComponent<engine::BoxCollider>();
        const char* names[] = {"FL", "FR", "RL", "RR"};
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& object = engine::GameObject::create(names[i]);
            object.transform().setParent(&body.transform(), false);
            physics[i] = &object.addComponent<WheelCollider>();
            physics[i]->setSidewaysFriction(kSideways);
            // The model has to be the first child, because that is the one Start binds as the
            // wheel's transform.
            engine::GameObject::create(std::string(names[i]) + "Model")
                .transform()
                .setParent(&object.transform(), false);
        }
        wheels.rearWheels.useMotor = true;
        std::array<game::Wheel*, 4> slots = wheels.all();
        for (int i = 0; i < 4; ++i)
            slots[i]->wheelCollider = physics[i];
        // Comes last, since it needs the physics wheels in their slots and the models beneath
        // them; it returns false if a wheel is missing.
        ASSERT_TRUE(wheels.Start());
    }

    std::array<float, 4> brakes() const {
        return {physics[0]->brakeTorque(), physics[1]->brakeTorque(), physics[2]->brakeTorque(),
                physics[3]->brakeTorque()};
    }

    Wheels wheels;
    std::array<WheelCollider*, 4> physics{};
};

TEST_F(WheelsTest, StartBindsEachModelAndAPoseCopyMovesIt) {
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(wheels.all()[i]->wheelTransform.get(), physics[i]->transform().child(0));
    physics[0]->transform().setLocalPosition({-0.8f, 0.0f, 1.3f});
    wheels.setWheelPositions();
    engine::Vec3 position;
    engine::Quat rotation;
    physics[0]->GetWorldPose(position, rotation);
    EXPECT_LT(engine::distance(wheels.frontWheels.FrontLeft.wheelTransform->position(), position), 1e-5f);
}

TEST_F(WheelsTest, HandBrakeBrakesTheRightRearFirstAndTheLeftOneFrameLater) {
    // An odd value as a marker: it survives the first call, which shows that the left rear wheel
    // is left alone and not set to 0.
    physics[2]->setBrakeTorque(7.0f);
    wheels.setHandBreakeForce(2000.0f);
    // A tenth of the given force arrives: 2000 becomes 200.
    EXPECT_EQ(brakes(), (std::array<float, 4>{0.0f, 0.0f, 7.0f, 200.0f}));
    wheels.setHandBreakeForce(2000.0f);
    EXPECT_EQ(brakes(), (std::array<float, 4>{0.0f, 0.0f, 200.0f, 200.0f}));
    // Grip is loosened on the front wheels as well, although they are not braked.
    for (WheelCollider* w : physics) {
        EXPECT_EQ(w->sidewaysFriction().extremumValue, 1.0f);
        EXPECT_EQ(w->sidewaysFriction().asymptoteValue, 0.75f);
    }
}

TEST_F(WheelsTest, ReleasingTheHandBrakeFreesTheRearAndRestoresTheGripEverywhere) {
    wheels.setHandBreakeForce(2000.0f);
    // The second call brings in the left rear wheel, so the release has both rear brakes to undo.
    wheels.setHandBreakeForce(2000.0f);
    wheels.setHandBreakeForce(0.0f);
    EXPECT_EQ(brakes(), (std::array<float, 4>{0.0f, 0.0f, 0.0f, 0.0f}));
    for (WheelCollider* w : physics)
        EXPECT_EQ(w->sidewaysFriction(), kSideways);
}

TEST_F(WheelsTest, ANegativeHandBrakeForceLoosensGripButNeverArmsTheLeftRear) {
    wheels.setHandBreakeForce(-500.0f);
    // Called twice because a positive force would reach the left rear wheel on the second call.
    wheels.setHandBreakeForce(-500.0f);
    EXPECT_EQ(physics[2]->brakeTorque(), 0.0f);
    // The right rear wheel may carry zero or a negative torque; the test rules out only a braking
    // one.
    EXPECT_LE(physics[3]->brakeTorque(), 0.0f);
    EXPECT_EQ(physics[0]->sidewaysFriction().extremumValue, 1.0f);
}

TEST_F(WheelsTest, RoadGripGivesEveryWheelTheFrontLeftShapesWithTheNewStiffness) {
    // The rear wheels get shapes of their own, so the test fails if a wheel keeps its curve and
    // takes just the stiffness.
    physics[3]->setForwardFriction({0.9f, 2.0f, 1.5f, 1.0f, 3.0f});
    physics[2]->setSidewaysFriction({0.1f, 0.5f, 0.2f, 0.4f, 1.0f});
    wheels.setRoadGrip(1.4f);
    // The second grip replaces the first and does not multiply it: 1.7, not 1.4 * 1.7 = 2.38.
    wheels.setRoadGrip(1.7f);
    WheelFrictionCurve forward = WheelFrictionCurve::forwardDefault();
    WheelFrictionCurve sideways = kSideways;
    forward.stiffness = sideways.stiffness = 1.7f;
    for (WheelCollider* w : physics) {
        EXPECT_EQ(w->forwardFriction(), forward);
        EXPECT_EQ(w->sidewaysFriction(), sideways);
    }
    // The first value given is remembered through later changes.
    EXPECT_EQ(wheels.firstRoadGrip(), 1.4f);
}

TEST_F(WheelsTest, FootBrakeActsOnTheFrontAndSwitchesAGivenLight) {
    game::CarLight light;
    light.lightOn = engine::GameObject::create("BrakeLight");
    wheels.setFootBreakeForce(0.0f, &light);
    EXPECT_EQ(light.getStatus(), game::LightStatus::Off);
    EXPECT_FALSE(light.lightOn->activeSelf());
    // A negative force lights the lamp too, so the lamp does not depend on the force being above
    // zero.
    wheels.setFootBreakeForce(-3.0f, &light);
    EXPECT_EQ(light.getStatus(), game::LightStatus::On);
    // The light is optional; without one the call still sets the front brakes.
    wheels.setFootBreakeForce(900.0f, nullptr);
    EXPECT_EQ(brakes(), (std::array<float, 4>{900.0f, 900.0f, 0.0f, 0.0f}));
}

TEST_F(WheelsTest, DriveTorqueGoesOnlyToTheDrivenAxles) {
    struct Case {
        bool front, rear;
        std::array<float, 4> torques;
    };
    for (const Case& c : {Case{false, false, {0, 0, 0, 0}}, Case{false, true, {0, 0, 300, 300}},
                          Case{true, false, {300, 300, 0, 0}}, Case{true, true, {300, 300, 300, 300}}}) {
        // Cleared so that torque from the case before cannot show up in this one, such as 300 left
        // on the rear wheels when only the front is driven.
        for (WheelCollider* w : physics)
            w->setMotorTorque(0.0f);
        wheels.frontWheels.useMotor = c.front;
        wheels.rearWheels.useMotor = c.rear;
        wheels.setForce(300.0f);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(physics[i]->motorTorque(), c.torques[i]) << c.front << c.rear << i;
    }
}

TEST_F(WheelsTest, UpgradeSettersReachTheirWheels) {
    wheels.setRadius(0.41f);
    wheels.setFrontSuspensionHeight(0.2f);
    wheels.setRearSuspensionHeight(0.35f);
    wheels.setSteerAngle(12.0f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(physics[i]->radius(), 0.41f);
        // Indices 0 and 1 are the front axle, which has its own suspension height and is the one
        // that steers.
        EXPECT_FLOAT_EQ(physics[i]->suspensionDistance(), i < 2 ? 0.2f : 0.35f);
        EXPECT_FLOAT_EQ(physics[i]->steerAngle(), i < 2 ? 12.0f : 0.0f);
    }
    EXPECT_FLOAT_EQ(wheels.getSteerAngle(), 12.0f);
}

TEST_F(WheelsTest, AMissingWheelIsReportedAndTheOthersStillWork) {
    // The copy refers to the same physics wheels, so its effects can be read from physics, while
    // emptying a slot in it leaves the fixture's own wheels complete.
    Wheels partial = wheels;
    partial.rearWheels.RearRight.wheelCollider = {};
    // Has to exist before Start runs in order to catch its message.
    engine::log::Capture capture;
    EXPECT_FALSE(partial.Start());
    EXPECT_TRUE(capture.contains("rear right wheel has no physics wheel"));
    // Must get past the empty right rear slot, the wheel that the hand brake acts on first.
    partial.setHandBreakeForce(100.0f);
    partial.setForce(50.0f);
    EXPECT_EQ(physics[2]->motorTorque(), 50.0f);
}

}  // namespace

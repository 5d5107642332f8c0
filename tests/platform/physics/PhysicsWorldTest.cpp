/*
 * Runs small scenes whose outcome can be worked out by hand and compares the engine's physics with
 * it: falls, rays, contacts, layers, kinematic moves, forces, sleep and refused settings. Each
 * test builds its objects through the fixture, steps time, then reads transforms, bodies, ray hits
 * or recorded collisions. Transform changes are mostly given a step before they are checked.
 * Bounds leave room for the solver's small errors, and heights follow from half the box size above
 * the surface.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Mathf.hpp"
#include "platform/physics/CompoundCollider.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/PhysicsTestSupport.hpp"
#include "platform/time/Time.hpp"

namespace {

using namespace engine;
using testing_support::CollisionLog;

class PhysicsWorldTest : public testing_support::PhysicsFixture {};

TEST_F(PhysicsWorldTest, ABoxFallsAndComesToRestOnThePlane) {
    ground();
    GameObject& crate = box("Crate", {0, 5, 0}, {1, 1, 1}, 10.0f);
    // Half a second of free fall covers about 0.5 * 9.81 * 0.25 = 1.2 m, so the crate is near 3.8,
    // still in the air and clearly under the bound of 4.
    seconds(0.5f);
    EXPECT_LT(crate.transform().position().y, 4.0f);  // it fell, and the transform shows it
    seconds(3.0f);
    auto* body = crate.getComponent<Rigidbody>();
    // The plane is at 0 and the box is 1 m high, so its centre rests at 0.5.
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(body->velocity().magnitude(), 0.05f);
    EXPECT_NEAR(crate.transform().position().x, 0.0f, 0.01f);
    EXPECT_LT(angle(crate.transform().rotation(), Quat::identity()), 1.0f);
}

TEST_F(PhysicsWorldTest, TimeScaleZeroFreezesTheWorld) {
    ground();
    GameObject& crate = box("Crate", {0, 5, 0}, {1, 1, 1}, 10.0f);
    seconds(0.2f);
    const float height = crate.transform().position().y;
    // The step count shows that no steps ran at all, which an unchanged height alone would not
    // prove.
    const std::uint64_t steps = physics().stepCount();
    Time::setTimeScale(0.0f);
    seconds(1.0f);
    EXPECT_EQ(physics().stepCount(), steps);
    EXPECT_FLOAT_EQ(crate.transform().position().y, height);
    // The crate is still in the air here, so with time running again it must drop below the height
    // it was frozen at.
    Time::setTimeScale(1.0f);
    seconds(0.2f);
    EXPECT_LT(crate.transform().position().y, height);
}

TEST_F(PhysicsWorldTest, RaysHitTheNearestColliderInTheMask) {
    GameObject& near = box("Near", {0, 0, 5}, {1, 1, 1}, 0.0f);
    GameObject& far = box("Far", {0, 0, 10}, {2, 2, 2}, 0.0f);
    // Only Far is put on layer 3, so the mask 1u << 3 looks past Near and finds Far behind it.
    far.setLayer(3);
    // The plane lies parallel to the rays along z, so only the downward rays can meet it.
    ground(-1.0f);
    struct Case {
        Vec3 origin;
        Vec3 direction;
        float maxDistance;
        std::uint32_t mask;
        const char* hit;  // nullptr: nothing
        float distance;
        Vec3 normal;
    };
    // Near's faces are at z 4.5 and 5.5, Far's at 9 and 11. That gives 4.5 and 9 from the origin,
    // 20 - 11 = 9 from behind, and 9 - 5 = 4 from inside Near. A limit of 4 ends short of Near,
    // and a zero direction or an empty mask hits nothing.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, 100, kAllLayers, "Near", 4.5f, {0, 0, -1}},
        {{0, 0, 0}, {0, 0, 2}, 100, kAllLayers, "Near", 4.5f, {0, 0, -1}},  // length of the direction ignored
        {{0, 0, 0}, {0, 0, 1}, 100, 1u << 3, "Far", 9.0f, {0, 0, -1}},
        {{0, 0, 0}, {0, 0, 1}, 4.0f, kAllLayers, nullptr, 0, {}},
        {{0, 0, 0}, {0, 0, 1}, 100, 0u, nullptr, 0, {}},
        {{0, 0, 20}, {0, 0, -1}, 100, kAllLayers, "Far", 9.0f, {0, 0, 1}},
        {{0, 0, 5}, {0, 0, 1}, 100, kAllLayers, "Far", 4.0f, {0, 0, -1}},  // starts inside Near
        {{3, 0, 0}, {0, -1, 0}, 100, kAllLayers, "Ground", 1.0f, {0, 1, 0}},
        {{3, -2, 0}, {0, -1, 0}, 100, kAllLayers, nullptr, 0, {}},  // under the ground
        {{0, 0, 0}, {0, 0, 0}, 100, kAllLayers, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        auto hit = physics().raycast(c.origin, c.direction, c.maxDistance, c.mask);
        SCOPED_TRACE(testing::Message() << "ray from z " << c.origin.z << " mask " << c.mask);
        // A miss ends the case here, because the checks below read through the optional and
        // compare a name.
        if (!c.hit) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->gameObject->name(), c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        // The direction is normalised before it is scaled, so the case with length 2 also expects
        // its point 4.5 m away, not 9.
        EXPECT_NEAR(distance(hit->point, c.origin + c.direction.normalized() * c.distance), 0.0f, 1e-4f);
        EXPECT_NEAR(distance(hit->normal, c.normal), 0.0f, 1e-4f);
        // Every collider in this scene was built without a body.
        EXPECT_FALSE(hit->rigidbody);
    }
    (void)near;
    // Called without a mask, it must still find Far on layer 3, and the hits must come nearest
    // first.
    auto all = physics().raycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject->name(), "Near");
    EXPECT_EQ(all[1].gameObject->name(), "Far");
}

TEST_F(PhysicsWorldTest, RotationsMapOneToOneOntoBullet) {
    // Turned 45 degrees about y: a ray along x meets the corner edge at half the diagonal.
    GameObject& turned = box("Turned", {0, 0, 0}, {2, 2, 2}, 0.0f);
    turned.transform().setRotation(Quat::euler(0, 45, 0));
    // The turned box's outline is |x| + |z| = sqrt(2). At z 0.2 the ray enters at x = -(1.414 -
    // 0.2), about 3.786 from its start. The offset also keeps it off the corner edge, where two
    // faces meet and the normal would be ambiguous.
    auto hit = physics().raycast({-5, 0, 0.2f}, {1, 0, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 5.0f - std::sqrt(2.0f) + 0.2f, 1e-3f);
    // Our +45 about y turns +z towards +x, so the face hit from -x faces (-1, 0, -1)/sqrt 2... or (-1, 0, 1).
    const Vec3 expected = Quat::euler(0, 45, 0) * Vec3(-1, 0, 0);
    const Vec3 other = Quat::euler(0, 45, 0) * Vec3(0, 0, 1);
    EXPECT_TRUE(distance(hit->normal, expected) < 1e-3f || distance(hit->normal, other) < 1e-3f);
    // A dynamic body's pose comes back exactly as set.
    GameObject& spun = box("Spun", {10, 5, 0}, {1, 1, 1}, 1.0f);
    // Without gravity, and with nothing near it, no step has a reason to change the pose.
    spun.getComponent<Rigidbody>()->setUseGravity(false);
    // Three different angles on three axes make a swapped axis or a flipped sign show, which a
    // turn about one axis could hide.
    const Quat start = Quat::euler(10, 70, 20);
    spun.transform().setRotation(start);
    seconds(0.1f);
    EXPECT_LT(angle(spun.transform().rotation(), start), 0.01f);
    EXPECT_LT(angle(spun.getComponent<Rigidbody>()->rotation(), start), 0.01f);
}

TEST_F(PhysicsWorldTest, CollisionEnterFiresOncePerNewContactWithTheOthersTag) {
    GameObject& floor = box("Floor", {0, -0.5f, 0}, {10, 1, 10}, 0.0f);
    floor.setTag("Ground");
    auto& floorLog = floor.addComponent<CollisionLog>();
    GameObject& crate = box("Crate", {0, 2, 0}, {1, 1, 1}, 5.0f);
    crate.setTag("Crate");
    auto& crateLog = crate.addComponent<CollisionLog>();
    // The fall takes about 0.55 s, so the crate then rests on the floor for some 70 steps. One
    // entry in each log shows that a lasting contact is not reported again.
    seconds(2.0f);
    ASSERT_EQ(crateLog.tags.size(), 1u);
    EXPECT_EQ(crateLog.tags[0], "Ground");
    ASSERT_EQ(floorLog.tags.size(), 1u);
    EXPECT_EQ(floorLog.tags[0], "Crate");
    // Fell 1.5 m: about sqrt(2 g h) = 5.4 m/s at impact.
    EXPECT_NEAR(crateLog.speeds[0], 5.4f, 0.5f);
    EXPECT_GT(crateLog.normal.y, 0.9f);  // from the floor towards the crate
    // Lifted off and dropped again: a new contact.
    crate.transform().setPosition({0, 1.5f, 0});
    seconds(1.5f);
    EXPECT_EQ(crateLog.tags.size(), 2u);
}

TEST_F(PhysicsWorldTest, AColliderBelowTheBodyReportsThroughTheBodysObject) {
    ground();
    GameObject& car = GameObject::create("Car");
    car.transform().setPosition({0, 3, 0});
    car.addComponent<Rigidbody>().setMass(100);
    auto& carLog = car.addComponent<CollisionLog>();
    GameObject& hull = GameObject::create("Hull");
    hull.transform().setParent(&car.transform(), false);
    hull.transform().setLocalPosition({0, 0.5f, 0});
    hull.addComponent<CompoundCollider>().setBoxes(
        {{{0, 0, 0}, {2, 0.5f, 4}, {}}, {{0, 0.5f, 0}, {1.5f, 0.5f, 2}, {}}});
    auto& hullLog = hull.addComponent<CollisionLog>();
    seconds(2.0f);
    // Hull owns the collider and Car owns the body, and both hear of the landing once, although
    // the collider is made of two boxes.
    EXPECT_EQ(hullLog.tags, std::vector<std::string>{"Ground"});
    EXPECT_EQ(carLog.tags, std::vector<std::string>{"Ground"});
    // Rests on the lower box: its bottom is 0.25 below the hull's origin, which is 0.5 above the car's.
    EXPECT_NEAR(car.transform().position().y, -0.25f, 0.03f);
    auto hit = physics().raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    // A hit names the object that holds the collider, while its rigidbody is the one found on the
    // parent.
    EXPECT_EQ(hit->gameObject->name(), "Hull");
    EXPECT_EQ(hit->rigidbody.get(), car.getComponent<Rigidbody>());
    // The upper box tops out at 0.5 (hull) + 0.5 (box centre) + 0.25 (half its height) = 1.25
    // above the car's origin.
    EXPECT_NEAR(hit->point.y, car.transform().position().y + 1.25f, 0.01f);
}

TEST_F(PhysicsWorldTest, TheLayerMatrixLetsObjectsPassThrough) {
    GameObject& floor = box("Floor", {0, -0.5f, 0}, {10, 1, 10}, 0.0f);
    floor.setLayer(9);
    GameObject& ghost = box("Ghost", {0, 2, 0}, {1, 1, 1}, 1.0f);
    ghost.setLayer(8);
    GameObject& solid = box("Solid", {3, 2, 0}, {1, 1, 1}, 1.0f);
    physics().setLayerCollision(8, 9, false);
    // Set as (8, 9) and read as (9, 8): the matrix must be symmetric, and layer 8 must still
    // collide with itself.
    EXPECT_FALSE(physics().layerCollision(9, 8));
    EXPECT_TRUE(physics().layerCollision(8, 8));
    seconds(1.5f);
    // Ghost falls freely for 1.5 s, about 11 m, while Solid, on a layer that was not switched off,
    // stops on the same floor.
    EXPECT_LT(ghost.transform().position().y, -1.0f);
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.03f);
    // The capture has to exist before the call whose message it should hold.
    log::Capture capture;
    physics().setLayerCollision(40, 1, false);
    EXPECT_TRUE(capture.contains("layers are 0..31"));
}

TEST_F(PhysicsWorldTest, KinematicBodiesFollowTheirTransform) {
    GameObject& lift = box("Lift", {0, 1, 0}, {2, 0.2f, 2}, 50.0f);
    auto* body = lift.getComponent<Rigidbody>();
    body->setIsKinematic(true);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(lift.transform().position().y, 1.0f);  // no gravity on it
    lift.transform().setPosition({4, 2, 0});
    // One step is enough for the body to take over the transform's new position.
    seconds(0.02f);
    EXPECT_NEAR(distance(body->position(), {4, 2, 0}), 0.0f, 1e-5f);
    auto hit = physics().raycast({4, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 2.1f, 1e-4f);
    // movePosition carries a box resting on it up with it.
    GameObject& parcel = box("Parcel", {4, 2.6f, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
    seconds(0.5f);
    // One move of 0.02 m for each 0.02 s step lifts at 1 m/s, from 2 to 3 m. The parcel should
    // then sit half the lift's thickness and half its own height above that, at 3.35.
    for (int i = 1; i <= 50; ++i) {
        body->movePosition({4, 2.0f + i * 0.02f, 0});
        seconds(0.02f);
    }
    EXPECT_NEAR(lift.transform().position().y, 3.0f, 1e-4f);
    EXPECT_NEAR(parcel.transform().position().y, 3.0f + 0.1f + 0.25f, 0.05f);
    // Back to dynamic: it falls.
    body->setIsKinematic(false);
    // A fall of 0.3 s covers about 0.44 m, which takes the lift well below 2.9.
    seconds(0.3f);
    EXPECT_LT(lift.transform().position().y, 2.9f);
}

TEST_F(PhysicsWorldTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    GameObject& puck = box("Puck", {0, 10, 0}, {1, 1, 1}, 1.0f);
    auto* body = puck.getComponent<Rigidbody>();
    body->setUseGravity(false);
    body->setVelocity({1, 0, 0});
    seconds(1.0f);
    EXPECT_NEAR(puck.transform().position().x, 1.0f, 0.01f);
    // A jump of about 21 m must not be read as speed: at the kept 1 m/s the puck goes from -20 to
    // -19 in the next second.
    puck.transform().setPosition({-20, 10, 0});
    seconds(1.0f);
    EXPECT_NEAR(puck.transform().position().x, -19.0f, 0.01f);
    EXPECT_NEAR(body->velocity().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, ForcesFollowTheirModes) {
    struct Case {
        ForceMode mode;
        Vec3 expectedVelocity;  // after one step, mass 2
    };
    // The same push of 10 is divided by the mass, scaled by the step time, both or neither: 10 / 2
    // * 0.02 = 0.1, 10 * 0.02 = 0.2, 10 / 2 = 5, and 10.
    const Case cases[] = {
        {ForceMode::Force, {0.1f, 0, 0}},  // 10 N / 2 kg over 0.02 s
        {ForceMode::Acceleration, {0.2f, 0, 0}},
        {ForceMode::Impulse, {5.0f, 0, 0}},
        {ForceMode::VelocityChange, {10.0f, 0, 0}},
    };
    float x = 0;
    for (const Case& c : cases) {
        // Each puck starts 10 m further along x, so none can touch an earlier one that is still
        // moving.
        GameObject& puck = box("Puck", {x += 10, 10, 0}, {1, 1, 1}, 2.0f);
        auto* body = puck.getComponent<Rigidbody>();
        body->setUseGravity(false);
        seconds(0.02f);
        body->addForce({10, 0, 0}, c.mode);
        seconds(0.02f);
        EXPECT_NEAR(body->velocity().x, c.expectedVelocity.x, 1e-4f) << static_cast<int>(c.mode);
    }
    // Off-centre: the same push also turns it.
    GameObject& bar = box("Bar", {0, 20, 0}, {4, 0.2f, 0.2f}, 1.0f);
    auto* body = bar.getComponent<Rigidbody>();
    body->setUseGravity(false);
    seconds(0.02f);
    // The push acts 2 m from the centre, a turning impulse of 2 about y. A solid bar of this size
    // has an inertia near 16.04 / 12 = 1.34, so it should spin at about 1.5 rad/s. The check takes
    // the absolute value because the turn is negative about y.
    body->addForceAtPosition({0, 0, 1}, {2, 20, 0}, ForceMode::Impulse);
    seconds(0.02f);
    EXPECT_NEAR(body->velocity().z, 1.0f, 1e-4f);
    EXPECT_GT(std::fabs(body->angularVelocity().y), 0.5f);
}

TEST_F(PhysicsWorldTest, InterpolatedPosesBlendTheLastTwoSteps) {
    GameObject& puck = box("Puck", {0, 10, 0}, {1, 1, 1}, 1.0f);
    auto* body = puck.getComponent<Rigidbody>();
    body->setUseGravity(false);
    body->setVelocity({1, 0, 0});
    seconds(0.2f);
    // Calls the engine directly, since seconds() can only run whole steps. The 0.01 s left over is
    // half a step, and at 1 m/s a step covers 0.02 m, so the blended pose trails the transform by
    // 0.01 m.
    engine.runFrame(0.03f);  // one step and half of the next
    EXPECT_NEAR(engine.fixedStepFraction(), 0.5f, 1e-3f);
    const BodyPose halfway = body->interpolatedPose();
    EXPECT_NEAR(halfway.position.x, puck.transform().position().x - 0.01f, 1e-4f);
    // A fraction of 1 is the end of the latest step, the pose the transform already shows.
    EXPECT_NEAR(body->interpolatedPose(1.0f).position.x, puck.transform().position().x, 1e-6f);
}

TEST_F(PhysicsWorldTest, StaticCollidersFollowTheirObjects) {
    GameObject& wall = box("Wall", {0, 0, 5}, {4, 4, 1}, 0.0f);
    EXPECT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}).has_value());
    // The wall is 4 m wide, so at x 10 it covers 8 to 12 and leaves the ray along x 0 clear.
    wall.transform().setPosition({10, 0, 5});
    seconds(0.02f);
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}).has_value());
    // Switching the object off and on must reach ray queries at once, with no step in between.
    wall.setActive(false);
    EXPECT_FALSE(physics().raycast({10, 0, 0}, {0, 0, 1}).has_value());
    wall.setActive(true);
    EXPECT_TRUE(physics().raycast({10, 0, 0}, {0, 0, 1}).has_value());
}

TEST_F(PhysicsWorldTest, MeshCollidersCarryBodiesAndRefuseBrokenMeshes) {
    GameObject& road = GameObject::create("Road");
    auto& mesh = road.addComponent<MeshCollider>();
    // Both triangles are wound so that (b - a) x (c - a) points up, the side the crate lands on
    // and the ray hits.
    mesh.setMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    GameObject& crate = box("Crate", {0, 3, 0}, {1, 1, 1}, 5.0f);
    seconds(2.0f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
    auto hit = physics().raycast({2, 5, 2}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);

    log::Capture capture;
    // Index 2 points past the two vertices, so the mesh is refused with a message. The old road
    // goes with it, unlike a refused mass, which leaves the former value in place.
    mesh.setMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
    EXPECT_TRUE(capture.contains("mesh collider on 'Road'"));
    seconds(1.0f);
    EXPECT_LT(crate.transform().position().y, 0.0f);  // nothing holds it now
}

TEST_F(PhysicsWorldTest, DestroyingObjectsMidContactIsSafe) {
    ground();
    std::vector<GameObject*> crates;
    // Crates 2 m apart and 1 m wide touch the ground but not each other, so removing one leaves
    // the others' support unchanged.
    for (int i = 0; i < 5; ++i)
        crates.push_back(&box("Crate", {static_cast<float>(i) * 2, 1, 0}, {1, 1, 1}, 1.0f));
    seconds(1.0f);
    // The pointer to this crate is not used again; the checks below read crates[2] alone.
    GameObject::destroy(*crates[1]);
    crates[2]->getComponent<Rigidbody>()->setEnabled(false);  // its box becomes static
    seconds(0.5f);
    EXPECT_NEAR(crates[2]->transform().position().y, 0.5f, 0.03f);
    // While its body is disabled the collider reports none, and it must find the same object's
    // body again once that is enabled.
    EXPECT_FALSE(crates[2]->getComponent<BoxCollider>()->attachedRigidbody());
    crates[2]->getComponent<Rigidbody>()->setEnabled(true);
    seconds(0.1f);
    EXPECT_TRUE(crates[2]->getComponent<BoxCollider>()->attachedRigidbody());
}

}  // namespace

namespace {

using namespace engine;

class PhysicsBodyTest : public testing_support::PhysicsFixture {};

TEST_F(PhysicsBodyTest, RestingBodiesSleepAndWakeWhenTouched) {
    ground();
    GameObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 5.0f);
    auto* body = crate.getComponent<Rigidbody>();
    // The crate starts at its resting height, so these three seconds are spent lying still until
    // it falls asleep.
    seconds(3.0f);
    EXPECT_TRUE(body->isSleeping());
    // Setting a velocity must wake the body at once, before the next step; otherwise the push
    // would be lost on a sleeping body.
    body->setVelocity({0, 3, 0});
    EXPECT_FALSE(body->isSleeping());
    seconds(0.1f);
    // In 0.1 s at 3 m/s it rises 0.3 m less 0.05 m for gravity, to about 0.75.
    EXPECT_GT(crate.transform().position().y, 0.6f);
    // sleep() must take effect even though the crate is in mid-air and moving.
    body->sleep();
    EXPECT_TRUE(body->isSleeping());
    body->wakeUp();
    EXPECT_FALSE(body->isSleeping());
}

TEST_F(PhysicsBodyTest, BrokenSettingsKeepTheirOldValuesAndSaySo) {
    GameObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 5.0f);
    log::Capture capture;
    // A negative mass is refused: the getter still gives 5, and the message names both the object
    // and the setting.
    crate.getComponent<Rigidbody>()->setMass(-3.0f);
    EXPECT_FLOAT_EQ(crate.getComponent<Rigidbody>()->mass(), 5.0f);
    EXPECT_TRUE(capture.contains("rigidbody on 'Crate': mass"));
}

}  // namespace

namespace {

TEST_F(PhysicsBodyTest, ABodyWithoutCollidersFallsFreelyAndCollidesWithNothing) {
    ground();
    GameObject& probe = GameObject::create("Probe");
    probe.transform().setPosition({0, 10, 0});
    probe.addComponent<engine::Rigidbody>();
    seconds(1.0f);
    // Stepping at 0.02 s overshoots the exact 4.9 m fall by about 0.1 m, because velocity is
    // advanced before position; the tolerance of 0.15 covers that.
    EXPECT_NEAR(probe.transform().position().y, 10.0f - 0.5f * 9.81f, 0.15f);
    seconds(1.0f);
    // The ground is at 0, and the probe passes it, having no shape to collide with.
    EXPECT_LT(probe.transform().position().y, 0.0f);
}

}  // namespace

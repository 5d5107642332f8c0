/*
 * Runs a car's camera rig frame by frame in a small hand-built scene: a player car, a rig object
 * under it, and an inside and an outside camera. The fixture fills in the component's group and
 * camera records first and then runs one frame, in which the component takes the rig over. The
 * tests then move the car or call CamChange, let enough frames pass for the damped motion to
 * settle, and read the transforms of the group and the cameras.
 */
#include "hud/CarCameras.hpp"

#include <gtest/gtest.h>

#include "support/EngineFixture.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using testing_support::EngineFixture;

class Cameras : public EngineFixture {
  protected:
    Cameras() {
        car = &GameObject::create("car");
        car->setTag("Player");
        GameObject& rig = GameObject::create("rig");
        rig.transform().setParent(&car->transform(), false);
        rigCameras = &car->addComponent<CarCameras>();
        rigCameras->cameraGroup = &rig.transform();
        rigCameras->cameras = {camera(rig, "Interior", {0, 1, 0.2f}, CamLocation::Interior),
                               camera(rig, "Exterior", {0, 2, -5}, CamLocation::Exterior)};
        // Index 0 starts as the shown camera, so the other one is hidden by hand before the first
        // frame.
        rigCameras->cameras[1].camera->gameObject().setActive(false);
        frames(1);
    }
    // The hook is static: left set, the highway test's road heading would reach the rigs of later
    // tests.
    ~Cameras() override { CarCameras::highwayRoadRotation = nullptr; }

    CarCamera camera(GameObject& rig, const char* name, Vec3 at, CamLocation location) {
        GameObject& object = GameObject::create(name);
        object.transform().setParent(&rig.transform(), false);
        object.transform().setLocalPosition(at);
        CarCamera record;
        record.camName = name;
        record.camera = &object.addComponent<engine::Camera>();
        record.camLocation = location;
        return record;
    }
    engine::Transform& group() { return *rigCameras->cameraGroup; }
    engine::Transform& cameraTransform(int i) { return *rigCameras->cameras[i].transform(); }

    GameObject* car;
    CarCameras* rigCameras;
};

TEST_F(Cameras, TheRigLeavesThePlayerCarAndFollowsIt) {
    EXPECT_EQ(group().parent(), nullptr);
    EXPECT_EQ(rigCameras->activeCam().camName, "Interior");
    EXPECT_TRUE(rigCameras->cameras[0].camera->gameObject().activeSelf());
    car->transform().setPosition({10, 0, 20});
    car->transform().setEulerAngles({20, 30, 0});
    // Two seconds at 60 frames a second let the damped rotation close in; a pitch of 20 degrees
    // left out would break the 0.5 degree limit.
    frames(120);
    EXPECT_NEAR(engine::distance(group().position(), {10, 0, 20}), 0.0f, 1e-4);
    EXPECT_LT(engine::angle(group().rotation(), car->transform().rotation()), 0.5f)
        << "the interior view pitches";
}

TEST_F(Cameras, TheExteriorViewKeepsTheHorizonLevel) {
    rigCameras->CamChange();
    // All three angles differ from zero, so a followed heading of 30 can be told from the pitch
    // and roll that must be dropped.
    car->transform().setEulerAngles({20, 30, 10});
    frames(120);
    Vec3 euler = group().eulerAngles();
    EXPECT_NEAR(euler.x, 0.0f, 1e-3);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3);
    EXPECT_NEAR(euler.y, 30.0f, 2.0f) << "the heading, damped towards a car that also pitches and rolls";
}

TEST_F(Cameras, ASwitchStartsWhereTheOldCameraWasGlidesHomeAndWraps) {
    Vec3 interiorPlace = cameraTransform(0).localPosition();
    rigCameras->CamChange();
    EXPECT_EQ(rigCameras->activeCam().camName, "Exterior");
    EXPECT_FALSE(rigCameras->cameras[0].camera->gameObject().activeSelf());
    EXPECT_TRUE(rigCameras->cameras[1].camera->gameObject().activeSelf());
    // Read before any frame runs. The places (0, 1, 0.2) and (0, 2, -5) lie about 5.3 apart, so a
    // distance under 1 means the glide begins at the old camera's end.
    Vec3 firstStep = cameraTransform(1).localPosition();
    EXPECT_LT(engine::distance(firstStep, interiorPlace), 1.0f) << "starts near the old camera's place";
    frames(30);
    EXPECT_GT(engine::distance(cameraTransform(1).localPosition(), {0, 2, -5}), 0.01f) << "still gliding";
    frames(300);
    EXPECT_EQ(cameraTransform(1).localPosition(), (Vec3{0, 2, -5}));
    EXPECT_EQ(cameraTransform(0).localPosition(), interiorPlace) << "every camera back at its place";
    rigCameras->CamChange();
    EXPECT_EQ(rigCameras->activeCam().camName, "Interior") << "wraps to the first";
}

TEST_F(Cameras, OnTheHighwayTheExteriorViewFollowsTheRoadFromFurtherOut) {
    CarCameras::highwayRoadRotation = [] { return std::optional<Quat>(Quat::euler(0, 90, 0)); };
    // The car heads 10 degrees and the road 90, so the group's angle shows which of the two it
    // follows.
    car->transform().setEulerAngles({0, 10, 0});
    rigCameras->CamChange();
    frames(300);
    EXPECT_NEAR(group().localScale().x, 2.0f, 1e-3);
    EXPECT_NEAR(group().eulerAngles().y, 90.0f, 0.5f) << "the road's heading, not the car's";
    rigCameras->CamChange();  // interior: back to the car and to scale 1
    frames(300);
    EXPECT_NEAR(group().localScale().x, 1.0f, 1e-3);
    EXPECT_NEAR(group().eulerAngles().y, 10.0f, 0.5f);
}

TEST_F(Cameras, ARigOfOneCameraReanimatesItAndKeepsItShown) {
    GameObject& solo = GameObject::create("solo");
    GameObject& rig = GameObject::create("soloRig");
    auto& cameras = solo.addComponent<CarCameras>();
    cameras.cameraGroup = &rig.transform();
    cameras.cameras = {camera(rig, "Exterior", {0, 2, -5}, CamLocation::Exterior)};
    frames(1);
    // The home place was taken in the frame before, so this shift is what CamChange has to undo.
    // Old and new camera are the same object here, and hiding the old one must not leave it
    // hidden.
    cameras.cameras[0].setPosition({3, 3, 3});
    cameras.CamChange();
    frames(300);
    EXPECT_TRUE(cameras.cameras[0].camera->gameObject().activeSelf());
    EXPECT_EQ(cameras.cameras[0].transform()->localPosition(), (Vec3{0, 2, -5}));
}

// The group is no longer a child of the car, so destroying the car does not reach it through the
// hierarchy; the component has to remove it.
TEST_F(Cameras, DestroyingTheRigOwnerTakesTheDetachedGroupAlong) {
    engine::Ref<GameObject> rig(group().gameObject());
    GameObject::destroy(*car);
    frames(2);
    EXPECT_FALSE(rig);
}

}  // namespace
}  // namespace game

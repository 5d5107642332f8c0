// The driving scene as a player meets it: the car's drawn body and wheels on the city's street, its
// lamps, the HUD controls and the camera rig, headless.
#include <gtest/gtest.h>

#include <string>

#include "hud/CarCameras.hpp"
#include "hud/CarDashboards.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "scenes/CarModel.hpp"
#include "vehicle/DriveFixture.hpp"

namespace {

using engine::GameObject;
using engine::Vec3;

// Loads the driving scene with a fully automatic gearbox and an emptied street, then checks what
// the player sees and can operate. The tests put input in through HUD pointers, keys or the
// fixture's pedal and steering helpers, let simulated time pass, and read the result from the
// car's transforms, the HUD or the camera rig. The event system created in SetUp serves the
// pointer presses, and the car's content supplies the expected wheel radius and engine speeds.
class DrivingSceneLook : public testing_support::DriveFixture {
  protected:
    void SetUp() override {
        // Set before the scene loads, so the HUD is there on a screen of known size and the pixel
        // tolerances below keep their meaning.
        engine::Canvas::setScreenSize({1920, 1080});
        loadScene(game::GearTypes::FullAutomatic, "Scene");
        clearTraffic();
        events = &GameObject::create("EventSystem").addComponent<engine::EventSystem>();
        content = *game::loadCarContent().find(testing_support::kDrivenCar);
    }

    // The named part of the car's model, searched under the car.
    engine::Transform& carPart(const std::string& path) {
        engine::Transform* part = car->transform().find(path);
        EXPECT_NE(part, nullptr) << path;
        // Falls back to the car itself, so that a missing part is reported as a failure and the
        // test can still go on with a valid reference.
        return part ? *part : car->transform();
    }

    engine::RectTransform& hud(const char* name) {
        GameObject* object = engine::EventSystem::findUiObject(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->getComponent<engine::RectTransform>();
    }

    void press(const char* name, bool down) {
        const engine::Vec2 at = hud(name).screenPosition();
        // The same pointer, number 0, is used for every control, so a press must be released
        // before another control is pressed.
        down ? events->injectPointerDown(0, at) : events->injectPointerUp(0, at);
    }

    engine::EventSystem* events = nullptr;
    game::CarContent content;
};

TEST_F(DrivingSceneLook, TheCarSitsOnItsTyresWithTheBodyClearOfTheGround) {
    for (const char* wheel : {"FrontLeft/FrontLeftModel/Tyre", "RearRight/RearRightModel/Tyre"}) {
        // The tyre's origin is its centre, so one radius below it is the contact point. A centre
        // at 0.35 with a radius of 0.33 gives 0.02, within the tolerance.
        const float tyreBottom = carPart(wheel).position().y - content.wheel.radius;
        EXPECT_NEAR(tyreBottom, 0.0f, 0.04f) << wheel << " touches the ground";
    }
    const scenes::CarShape shape = scenes::CarShape::of(content);
    // The shape's bottom is measured from the body's origin, so the height of the body part is
    // added to get its height above the ground.
    const float bodyBottom = carPart("Body").position().y + shape.bottom;
    EXPECT_GT(bodyBottom, 0.05f) << "the body clears the ground";
    EXPECT_LT(bodyBottom, content.wheel.radius) << "the body does not float above its wheels";
}

TEST_F(DrivingSceneLook, TheWheelsTurnAsTheCarDrivesAndTheFrontOnesSteer) {
    // The fitted stock rim, copied from the front-left wheel, carries the spokes.
    engine::Transform& spoke = carPart("RearLeft/RearLeftModel/RimStock");
    // Kept as a value, since the transform turns with the wheel. The dot product of two such
    // directions is the cosine of the angle between them: 0.999 is about 2.6 degrees, 0.99 about
    // 8.
    const Vec3 before = spoke.up();
    seconds(0.3f);
    EXPECT_GT(engine::dot(spoke.up(), before), 0.999f) << "still at rest";
    pedal(1.0f);
    seconds(1.0f);
    EXPECT_LT(engine::dot(spoke.up(), before), 0.99f) << "the spokes turned";
    engine::Transform& front = carPart("FrontLeft/FrontLeftModel");
    engine::Transform& rear = carPart("RearLeft/RearLeftModel");
    steerKeys(1.0f);
    seconds(0.5f);
    // The axle's direction does not change as a wheel rolls, and comparing front with rear cancels
    // the car's heading. Only steering is left; 0.995 is about 6 degrees.
    const Vec3 rearAxle = rear.right(), frontAxle = front.right();
    EXPECT_LT(engine::dot(rearAxle, frontAxle), 0.995f) << "the front wheels steer";
    steerKeys(0.0f);
}

TEST_F(DrivingSceneLook, TheBrakeLampsLightWhileBraking) {
    // This is the parent that is switched on and off. The lamp's mesh hangs below it, so the state
    // is read through the hierarchy.
    GameObject& brakeLamps = carPart("BrakeLight").gameObject();
    ASSERT_NE(carPart("BrakeLight/BrakeLamp").gameObject().getComponent<engine::MeshRenderer>(), nullptr);
    ASSERT_TRUE(accelerateTo(30.0f));
    EXPECT_FALSE(brakeLamps.activeInHierarchy());
    pedal(-1.0f);
    seconds(0.3f);
    EXPECT_TRUE(brakeLamps.activeInHierarchy());
}

TEST_F(DrivingSceneLook, TheHudPedalsAndHandBrakeActWhileHeld) {
    press("ThrottlePedal", true);
    seconds(0.5f);
    // The pedal value builds up with time instead of jumping: half a second of holding gives about
    // a half.
    EXPECT_NEAR(pedals->getValue(), 0.5f, 0.03f);
    press("ThrottlePedal", false);
    // A short release leaves little time for the throttle to fade, so the next check shows that
    // the brake clears what remains within a single step.
    seconds(0.1f);
    press("BrakePedal", true);
    frames(1, kStep);
    EXPECT_LE(pedals->getValue(), 0.0f) << "the brake cancels the throttle at once";
    seconds(0.5f);
    EXPECT_LT(pedals->getValue(), -0.4f);
    press("BrakePedal", false);
    ASSERT_TRUE(car->hooks.driver);
    press("HandBrakeButton", true);
    // Read without running a frame in between, so the press and the release must take effect in
    // the pointer event itself.
    EXPECT_TRUE(car->hooks.driver().handBrake);
    press("HandBrakeButton", false);
    EXPECT_FALSE(car->hooks.driver().handBrake);
}

TEST_F(DrivingSceneLook, AHeldPedalGoesDownUnderAFingerOrAKeyAndComesUpWhenLetGo) {
    struct Shown {
        float height;
        float foot;
    };
    // Measures the pedal anew at each call, as its rectangle changes while it is held. The
    // rectangle's y is the lower edge, the pedal's foot.
    const auto shown = [this](const char* pedal) {
        const engine::Rect on = hud(pedal).screenRect();
        return Shown{on.height, on.y};
    };
    const Shown throttleUp = shown("ThrottlePedal");
    const Shown brakeUp = shown("BrakePedal");
    press("ThrottlePedal", true);
    seconds(0.3f);
    EXPECT_LT(shown("ThrottlePedal").height, throttleUp.height * 0.9f);
    // The height shrinks by more than a tenth while the foot stays put, so the pedal's top must
    // come down.
    EXPECT_NEAR(shown("ThrottlePedal").foot, throttleUp.foot, 0.5f) << "it sinks towards its foot";
    EXPECT_NEAR(shown("BrakePedal").height, brakeUp.height, 0.5f) << "the other pedal stays up";
    press("ThrottlePedal", false);
    seconds(0.3f);
    EXPECT_NEAR(shown("ThrottlePedal").height, throttleUp.height, 0.5f);
    engine::Input::injectKey(engine::Key::S, true);
    seconds(0.3f);
    EXPECT_LT(shown("BrakePedal").height, brakeUp.height * 0.9f) << "the brake key presses the pedal too";
    engine::Input::injectKey(engine::Key::S, false);
    seconds(0.3f);
    EXPECT_NEAR(shown("BrakePedal").height, brakeUp.height, 0.5f);
}

TEST_F(DrivingSceneLook, TheHudDialsCarryFiguresAtTheirLongTicks) {
    const auto figures = [](const char* dial) {
        std::string shown;
        for (int i = 0; i < 5; ++i) {
            GameObject* figure =
                engine::EventSystem::findUiObject(std::string(dial) + "/Figure" + std::to_string(i));
            // A missing figure becomes a question mark, so the comparison shows which tick lacks
            // its text.
            shown += (figure ? figure->getComponent<engine::Text>()->text() : "?") + " ";
        }
        return shown;
    };
    // Five figures make four steps: a dial ending at 200 is marked every 50, and one ending at
    // 8000 every 2000, written as 2.
    EXPECT_EQ(figures("SpeedDashboard"), "0 50 100 150 200 ") << "the coupe's 195 km/h, rounded up";
    EXPECT_EQ(figures("RpmDashboard"), "0 2 4 6 8 ") << "thousands, to the 7000 rpm rounded up";
    EXPECT_EQ(game::CarDashboards::instance->speedDashboard.maxValue, 200);
    EXPECT_EQ(game::CarDashboards::instance->rpmDashboard.maxValue, 8000);
}

TEST_F(DrivingSceneLook, TheCameraButtonAndTheCKeySwitchBetweenExteriorAndInterior) {
    auto* rig = car->getComponent<game::CarCameras>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->activeCam().camName, "Exterior");
    EXPECT_EQ(rig->cameraGroup->parent(), nullptr) << "the rig left the car";
    ASSERT_TRUE(events->click(hud("CamChangeButton").gameObject()));
    EXPECT_EQ(rig->activeCam().camName, "Interior");
    EXPECT_EQ(rig->activeCam().camLocation, game::CamLocation::Interior);
    // The key is held for one frame and let go for the next, which must count as one switch. From
    // the interior view that leads back to the exterior one.
    engine::Input::injectKey(engine::Key::C, true);
    frames(1, kStep);
    engine::Input::injectKey(engine::Key::C, false);
    frames(1, kStep);
    EXPECT_EQ(rig->activeCam().camName, "Exterior");
}

TEST_F(DrivingSceneLook, TheHudDialsFollowTheCar) {
    auto* dials = game::CarDashboards::instance.get();
    ASSERT_NE(dials, nullptr);
    EXPECT_GT(dials->speedDashboard.maxValue, 0);
    EXPECT_GE(dials->rpmDashboard.maxValue, static_cast<int>(content.maxEngineRpm));
    // Taken at rest, before the car moves, as the reference for the needle's turn.
    const float restAngle = hud("speedDashboardLine").localRotationZ();
    ASSERT_TRUE(accelerateTo(60.0f));
    // Gives the dials time to catch up, since the displayed value is compared with the speed only
    // within a tolerance of 8.
    seconds(1.0f);
    EXPECT_NEAR(dials->speedDashboard.displayedValue(), car->getSpeed(), 8.0f);
    // A clockwise turn lowers the rotation about z, so the needle's angle must fall by more than
    // 30 degrees.
    EXPECT_LT(hud("speedDashboardLine").localRotationZ(), restAngle - 30.0f) << "turned clockwise";
    EXPECT_GT(dials->rpmDashboard.displayedValue(), content.idleRpm);
}

}  // namespace

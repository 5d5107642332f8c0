// The garage's camera frames each whole car in the free part of the screen, on screens of every shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "hud/AutoRotate.hpp"
#include "hud/FreeCamera.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Mat4.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "scenes/GarageSceneFixture.hpp"

namespace {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

// The screen box around every vertex of the shown car, in pixels from the bottom left.
Rect carOnScreen(const game::GarageManager& garage, Vec2 screen) {
    // The projection takes its shape from the screen passed in, so that must be the size the
    // canvas is set to, or the box cannot be compared with the frames.
    const engine::Camera& camera = *engine::Camera::main();
    const engine::Mat4 viewProjection = camera.projectionMatrix(screen.x / screen.y) * camera.viewMatrix();
    // The corners start inside out, so the first vertex sets both of them.
    Vec2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (engine::MeshRenderer* part :
         garage.activeCar()->car->getComponentsInChildren<engine::MeshRenderer>()) {
        // Hidden parts and parts without a mesh must not widen the box.
        if (!part->visible || !part->mesh) continue;
        const engine::Mat4 world = viewProjection * part->worldMatrix();
        for (const Vec3& p : part->mesh->positions()) {
            // The point is still undivided here, so w is worked out by hand from the matrix's
            // bottom row. After the division, -1 to 1 spans the screen: on a width of 1280, -1
            // lands at 0, 0 at 640 and 1 at 1280.
            const Vec3 clip = world.transformPoint(p);
            const float w =
                world.at(3, 0) * p.x + world.at(3, 1) * p.y + world.at(3, 2) * p.z + world.at(3, 3);
            // With w below zero the division would mirror the point back onto the screen and give
            // a believable but false box.
            EXPECT_GT(w, 0.0f) << part->gameObject().name() << " is behind the camera";
            const Vec2 at{(clip.x / w + 1.0f) * 0.5f * screen.x, (clip.y / w + 1.0f) * 0.5f * screen.y};
            low = {std::min(low.x, at.x), std::min(low.y, at.y)};
            high = {std::max(high.x, at.x), std::max(high.y, at.y)};
        }
    }
    return Rect::fromMinMax(low, high);
}

class GarageFraming : public testing_support::GarageSceneFixture {
  protected:
    void SetUp() override { startGame(); }
    // The screen size is shared by the whole process, so it is put back for the tests that follow.
    void TearDown() override { engine::Canvas::setScreenSize(engine::Canvas::kDefaultScreenSize); }

    // Long enough for the camera to glide onto a new car or frame.
    void settle() { frames(90); }

    // The named object must be shown, as the lookup's result is used unchecked.
    static Rect frameOf(const char* name) {
        return engine::EventSystem::findUiObject(name)->getComponent<engine::RectTransform>()->screenRect();
    }

    static void expectWithin(const Rect& car, const Rect& frame, const std::string& what) {
        constexpr float kSlack = 1.0f;  // pixels
        EXPECT_GE(car.x, frame.x - kSlack) << what << ": cut off on the left";
        EXPECT_GE(car.y, frame.y - kSlack) << what << ": cut off below";
        EXPECT_LE(car.x + car.width, frame.x + frame.width + kSlack) << what << ": cut off on the right";
        EXPECT_LE(car.y + car.height, frame.y + frame.height + kSlack) << what << ": cut off above";
    }
};

TEST_F(GarageFraming, EveryCarStandsWholeBesideTheStatBarsAtSixteenNineFourThreeAndAPhonesShape) {
    press("garageButton");
    // The stand held at chosen angles: side on to the camera (the car at its longest on the screen),
    // nose on, and in between.
    engine::Transform& stand = engine::GameObject::find("Turntable")->transform();
    // Left running, the turntable would move off the chosen angle during the 90 frames of
    // settling.
    stand.gameObject().getComponent<game::AutoRotate>()->setEnabled(false);
    const float cameraYaw = engine::Camera::main()->getComponent<game::FreeCamera>()->yaw;
    for (const Vec2 screen : {Vec2{1280, 720}, Vec2{1024, 768}, Vec2{2340, 1080}}) {
        engine::Canvas::setScreenSize(screen);
        for (std::size_t i = 0; i < garage()->carList.size(); ++i) {
            // The stand's yaw and the car's own yaw on it add up to the camera's yaw plus 90. With
            // the camera at 30 and the car at 180, the stand goes to -60 and the car faces 120,
            // square to the view.
            const float sideOn =
                cameraYaw + 90.0f - garage()->activeCar()->car->transform().localEulerAngles().y;
            for (float turn : {0.0f, 45.0f, 90.0f}) {
                stand.setEulerAngles({0.0f, sideOn + turn, 0.0f});
                settle();
                const std::string what = shownCarId() + " turned " + std::to_string(static_cast<int>(turn)) +
                                         " at " + std::to_string(static_cast<int>(screen.x)) + "x" +
                                         std::to_string(static_cast<int>(screen.y));
                const Rect car = carOnScreen(*garage(), screen);
                const Rect frame = frameOf("carFrame");
                expectWithin(car, frame, what);
                // Only side on is the car at its longest. The larger ratio counts because,
                // depending on the screen's shape, either the width or the height is what limits
                // the car's size.
                if (turn == 0.0f) {
                    EXPECT_GT(std::max(car.width / frame.width, car.height / frame.height), 0.8f)
                        << what << ": side on, the car fills its part of the screen";
                }
                const Rect bars = frameOf("CarFeatures");
                EXPECT_GE(car.x, bars.x + bars.width) << what << ": behind the stat bars";
            }
            // One press for each car wraps the list round, so the next screen shape starts at the
            // first car again.
            press("nextButton");
        }
    }
}

TEST_F(GarageFraming, ViewingTheCarFramesItLargerInTheWholeScreenAndBackReturnsBesideTheBars) {
    press("garageButton");
    press("nextButton");
    engine::GameObject::find("Turntable")->getComponent<game::AutoRotate>()->setEnabled(false);
    settle();
    const Vec2 screen = engine::Canvas::screenSize();
    // Measured before the view changes, as the size that the viewing mode has to beat by 30
    // percent.
    const Rect besideBars = carOnScreen(*garage(), screen);
    press("seeButton");
    settle();
    const Rect viewing = carOnScreen(*garage(), screen);
    expectWithin(viewing, frameOf("viewFrame"), "viewing");
    EXPECT_GT(viewing.width, besideBars.width * 1.3f);
    press("backButton");
    settle();
    expectWithin(carOnScreen(*garage(), screen), frameOf("carFrame"), "back in the showroom");
}

TEST_F(GarageFraming, DragsOnTheViewTurnTheCameraButDragsOnTheBarsOrAButtonDoNot) {
    press("garageButton");
    game::FreeCamera& view = *engine::Camera::main()->getComponent<game::FreeCamera>();
    engine::EventSystem& events = *engine::EventSystem::current();
    // Drags 120 pixels to the right in two moves from the middle of the named object and returns
    // how far the camera's yaw turned. The frame after the release lets the camera act on the drag
    // before its yaw is read.
    const auto dragFrom = [&](const char* name) {
        const float yaw = view.yaw;
        const Vec2 from = frameOf(name).center();
        events.injectPointerDown(0, from);
        events.injectPointerMove(0, from + Vec2{60, 0});
        events.injectPointerMove(0, from + Vec2{120, 0});
        events.injectPointerUp(0, from + Vec2{120, 0});
        frames(1);
        return view.yaw - yaw;
    };
    EXPECT_GT(dragFrom("carFrame"), 10.0f) << "the car's own part of the screen";
    EXPECT_FLOAT_EQ(dragFrom("CarFeatures"), 0.0f);
    EXPECT_FLOAT_EQ(dragFrom("previousButton"), 0.0f);
    // The last drag began on the previous button and ended 120 pixels away, which must not count
    // as a press.
    EXPECT_EQ(shownCarId(), "coupe") << "nor did the drag page";
}

}  // namespace

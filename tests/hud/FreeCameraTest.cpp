/*
 * Tests a camera that orbits a subject on a turntable, both its geometry and its touch control.
 * The geometry tests call the static pose and distance functions and project points back onto the
 * screen to see where they land. The control tests send pointer and wheel input to a full-screen
 * touch surface, which passes it to the camera as yaw, pitch and zoom, with a button lying over
 * one corner. A touch on the view also holds the turntable still for a while, so the tests read
 * the stand's angle as well.
 */
#include "hud/FreeCamera.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "hud/AutoRotate.hpp"
#include "hud/FreeCameraTouch.hpp"
#include "platform/input/Input.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/render/Mat4.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiFixture.hpp"

namespace {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;
using game::FreeCamera;

// A car-sized cylinder standing on the floor.
constexpr FreeCamera::Subject kCar{{0.0f, 0.0f, 0.0f}, 2.4f, 1.4f};

// Where a world point lands on a screen of `screen` pixels, origin bottom left.
Vec2 onScreen(const engine::Camera& camera, Vec2 screen, Vec3 p) {
    const engine::Mat4 viewProjection = camera.projectionMatrix(screen.x / screen.y) * camera.viewMatrix();
    const Vec3 clip = viewProjection.transformPoint(p);
    const engine::Mat4& m = viewProjection;
    // The fourth row of the matrix gives w, which the division below needs; x and y then run from
    // -1 to 1. A point in the middle has x / w = 0 and lands at 0.5 * 1280 = 640 pixels.
    const float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
    return {(clip.x / w + 1.0f) * 0.5f * screen.x, (clip.y / w + 1.0f) * 0.5f * screen.y};
}

class FreeCameraTest : public testing_support::UiFixture {
  protected:
    FreeCameraTest() {
        engine::GameObject& table = engine::GameObject::create("Turntable");
        turn = &table.addComponent<game::AutoRotate>();
        engine::GameObject& object = engine::GameObject::create("Camera");
        camera = &object.addComponent<engine::Camera>();
        camera->fieldOfView = 34.0f;
        view = &object.addComponent<FreeCamera>();
        // The subject is a function, so the camera asks for it instead of holding a fixed copy set
        // here.
        view->subject = [] { return kCar; };
        view->autoTurn = engine::Ref<game::AutoRotate>(*turn);
        engine::Canvas& canvas = pixelCanvas("Canvas");
        // The surface covers the whole 1280 by 720 screen, so points outside the button at 0 to
        // 200 by 0 to 100 count as the view.
        engine::GameObject& surface = box("cameraTouch", canvas, {0, 0, 1280, 720}).gameObject();
        surface.addComponent<engine::Image>().setColor({0, 0, 0, 0});
        surface.addComponent<game::FreeCameraTouch>().camera = engine::Ref<FreeCamera>(*view);
        // A control over the view, bottom left.
        target("button", canvas, {0, 0, 200, 100});
        frames(1);
    }
    // Input is global state; a pointer or scroll left behind would carry over into the next test.
    ~FreeCameraTest() override { engine::Input::reset(); }

    // Leaves the pointer down, so a test can go on with moveOn and has to send the release itself.
    void drag(int pointer, Vec2 from, Vec2 to) {
        events->injectPointerDown(pointer, from);
        moveOn(pointer, from, to);
    }
    void moveOn(int pointer, Vec2 from, Vec2 to) {
        // Four equal steps imitate a real finger: a drag of 160 pixels arrives as moves of 40, and
        // their sum must give the same turn as one jump.
        for (int step = 1; step <= 4; ++step)
            events->injectPointerMove(pointer, from + (to - from) * (static_cast<float>(step) / 4.0f));
    }
    float standAngle() const { return turn->transform().eulerAngles().y; }

    game::AutoRotate* turn = nullptr;
    engine::Camera* camera = nullptr;
    FreeCamera* view = nullptr;
};

// The outline of the subject as the camera's framing sees it.
bool allInside(const engine::Camera& camera, Vec2 screen, Rect frame, const FreeCamera::Subject& subject) {
    for (int i = 0; i < 32; ++i) {
        // 0.19635 is 2 pi / 32, so the 32 points go once round the cylinder, at its foot and at
        // its top.
        const float angle = static_cast<float>(i) * 0.19635f;
        for (float up : {0.0f, subject.height}) {
            const Vec3 p =
                subject.base + Vec3{std::sin(angle) * subject.radius, up, std::cos(angle) * subject.radius};
            const Vec2 seen = onScreen(camera, screen, p);
            // Half a pixel of slack absorbs rounding where the outline just touches the frame,
            // which is the case at the framing distance.
            if (seen.x < frame.x - 0.5f || seen.x > frame.x + frame.width + 0.5f || seen.y < frame.y - 0.5f ||
                seen.y > frame.y + frame.height + 0.5f)
                return false;
        }
    }
    return true;
}

TEST_F(FreeCameraTest, ThePoseLooksAtTheSubjectsCentreThroughTheFrameAndNeverRolls) {
    struct Case {
        Vec2 aim;
        float yaw, pitch;
    };
    const Vec2 screen{1280, 720};
    // The cases mix aims on both sides of the centre with steep and shallow pitches, since an aim
    // off the centre is where a roll could creep in.
    for (const Case& c : {Case{{0, 0}, 0, 10}, Case{{0.4f, -0.1f}, 145, 12}, Case{{-0.5f, 0.3f}, 270, 40},
                          Case{{0.3f, 0.2f}, 30, 3}}) {
        const FreeCamera::Pose pose =
            FreeCamera::poseFor(kCar, *camera, 16.0f / 9.0f, c.aim, c.yaw, c.pitch, 8);
        camera->transform().setPosition(pose.position);
        camera->transform().setRotation(pose.rotation);
        const Vec2 centre = onScreen(*camera, screen, kCar.center());
        // Aim runs from -1 to 1 across the screen: 0.4 becomes 1.4 * 0.5 * 1280 = 896 pixels, and
        // -0.1 becomes 0.9 * 0.5 * 720 = 324.
        EXPECT_NEAR(centre.x, (c.aim.x + 1) * 0.5f * screen.x, 0.5f) << c.yaw;
        EXPECT_NEAR(centre.y, (c.aim.y + 1) * 0.5f * screen.y, 0.5f) << c.yaw;
        EXPECT_NEAR(camera->transform().right().y, 0.0f, 1e-4f) << "the horizon stays level";
        EXPECT_NEAR((pose.position - kCar.center()).magnitude(), 8.0f, 1e-3f);
        // The distance is the slanted one, so the height above the centre is its sine part: at 10
        // degrees, 8 * 0.174 = 1.39.
        EXPECT_NEAR(pose.position.y - kCar.center().y, 8.0f * std::sin(c.pitch * engine::kDeg2Rad), 1e-3f)
            << "looking down from pitch degrees above";
    }
}

TEST_F(FreeCameraTest, TheFramingDistanceIsTheNearestThatKeepsTheWholeSubjectInTheFrame) {
    struct Case {
        Vec2 screen;
        Rect frame;
    };
    for (const Case& c : {Case{{1280, 720}, {547, 87, 507, 560}}, Case{{1024, 768}, {437, 69, 405, 630}},
                          Case{{2340, 1080}, {1000, 160, 1000, 780}}, Case{{1280, 720}, {0, 0, 1280, 720}}}) {
        // No yaw is passed: an upright cylinder looks the same from every side, so the 60 degrees
        // used below are arbitrary.
        const float distance = FreeCamera::framingDistance(kCar, *camera, c.frame, c.screen, 12.0f);
        // Turns the frame's centre into an aim. The first frame's centre is x = 547 + 253.5 =
        // 800.5, which gives 800.5 / 1280 * 2 - 1 = 0.25.
        const Vec2 aim{(c.frame.center().x / c.screen.x) * 2 - 1, (c.frame.center().y / c.screen.y) * 2 - 1};
        // Fitting at the full distance shows it is far enough; no longer fitting 3 percent closer
        // shows it is no farther than needed.
        for (const auto& [scale, fits] : {std::pair{1.0f, true}, std::pair{0.97f, false}}) {
            const FreeCamera::Pose pose = FreeCamera::poseFor(kCar, *camera, c.screen.x / c.screen.y, aim,
                                                              60.0f, 12.0f, distance * scale);
            camera->transform().setPosition(pose.position);
            camera->transform().setRotation(pose.rotation);
            EXPECT_EQ(allInside(*camera, c.screen, c.frame, kCar), fits) << c.screen.x << " at " << scale;
        }
    }
}

TEST_F(FreeCameraTest, DraggingTheViewTurnsItWithinItsHeightLimitsButDragsOnAControlDoNot) {
    view->yaw = 100.0f;
    view->pitch = 12.0f;
    drag(0, {640, 360}, {800, 360});
    // Yaw grows with the share of the screen width covered, here 160 / 1280 = 0.125 of
    // kDegreesPerScreenWidth.
    EXPECT_NEAR(view->yaw, 100.0f + 160.0f / 1280.0f * FreeCamera::kDegreesPerScreenWidth, 1e-3f);
    moveOn(0, {800, 360}, {800, 700});  // the same finger, on up the screen
    // Moving up the screen lowers the pitch and moving down raises it; both drags are long enough
    // to run into their limit.
    EXPECT_FLOAT_EQ(view->pitch, FreeCamera::kMinPitch);
    moveOn(0, {800, 700}, {800, 10});
    EXPECT_FLOAT_EQ(view->pitch, FreeCamera::kMaxPitch);
    events->injectPointerUp(0, {800, 10});

    const float yaw = view->yaw;
    // The press decides who owns the drag: it lands on the button, so the view stays put although
    // the finger moves onto it.
    drag(1, {100, 50}, {600, 300});
    events->injectPointerUp(1, {600, 300});
    EXPECT_FLOAT_EQ(view->yaw, yaw) << "a drag that starts on a control";
    EXPECT_FLOAT_EQ(view->pitch, FreeCamera::kMaxPitch);
    EXPECT_FALSE(view->touched());
}

TEST_F(FreeCameraTest, TheStandStopsTurningWhileTheViewIsTouchedAndTurnsAgainAfterALittleWhile) {
    frames(30);
    const float turning = standAngle();
    EXPECT_GT(turning, 1.0f);
    events->injectPointerDown(0, {640, 360});
    frames(60);
    EXPECT_FLOAT_EQ(standAngle(), turning) << "held still under the finger";
    events->injectPointerUp(0, {640, 360});
    // Stops ten frames short of the resume delay; the 40 frames after that reach 30 frames past
    // it, enough to see the stand move.
    frames(static_cast<int>(FreeCamera::kResumeDelay * 60.0f) - 10);
    EXPECT_FLOAT_EQ(standAngle(), turning);
    frames(40);
    EXPECT_GT(standAngle(), turning + 1.0f) << "turning again";

    // A touch on a control leaves the stand turning.
    events->injectPointerDown(1, {100, 50});
    const float before = standAngle();
    frames(30);
    EXPECT_GT(standAngle(), before + 1.0f);
    events->injectPointerUp(1, {100, 50});
}

TEST_F(FreeCameraTest, SpreadingTwoFingersOrTurningTheWheelOverTheViewZoomsWithinLimits) {
    events->injectPointerDown(0, {600, 360});
    events->injectPointerDown(1, {700, 360});
    events->injectPointerMove(1, {750, 360});
    // Zoom is a factor on the distance and is multiplied by old gap over new gap: the fingers go
    // from 100 to 150 pixels apart, so 100 / 150 = 0.67.
    EXPECT_NEAR(view->zoom, 100.0f / 150.0f, 1e-4f) << "spread: closer";
    events->injectPointerMove(1, {800, 360});
    EXPECT_FLOAT_EQ(view->zoom, FreeCamera::kMinZoom);
    events->injectPointerMove(1, {700, 360});
    // The gap shrinks from 200 to 100, and the ratio of 2 applies to the zoom as it was clamped,
    // not to the value it would have had without the limit.
    EXPECT_NEAR(view->zoom, FreeCamera::kMinZoom * 2.0f, 1e-4f) << "pinched: farther";
    EXPECT_FLOAT_EQ(view->yaw, 0.0f) << "two fingers do not turn the view";
    events->injectPointerUp(0, {600, 360});
    events->injectPointerUp(1, {700, 360});

    view->zoom = 1.0f;
    // The wheel goes through Input rather than the event system and carries no position, so the
    // pointer is placed first and a frame has to run before the zoom changes.
    engine::Input::injectPointer({engine::PointerPhase::Move, 0, {640, 360}});
    engine::Input::injectScroll(2.0f);
    frames(1);
    EXPECT_NEAR(view->zoom, game::FreeCameraTouch::kZoomPerNotch * game::FreeCameraTouch::kZoomPerNotch,
                1e-4f);
    engine::Input::injectPointer({engine::PointerPhase::Move, 0, {100, 50}});
    engine::Input::injectScroll(-2.0f);
    frames(1);
    EXPECT_NEAR(view->zoom, game::FreeCameraTouch::kZoomPerNotch * game::FreeCameraTouch::kZoomPerNotch,
                1e-4f)
        << "the wheel over a control";
    for (int notch = 0; notch < 40; ++notch)
        view->zoomBy(2.0f);
    EXPECT_FLOAT_EQ(view->zoom, FreeCamera::kMaxZoom);
}

TEST_F(FreeCameraTest, ZoomingChangesTheDistanceFromTheFramedOne) {
    // With no frames to fit into, the camera frames the subject in the whole screen, which is the
    // rectangle the expected distance uses.
    view->frames.clear();
    frames(2);
    const float framed = (camera->transform().position() - kCar.center()).magnitude();
    EXPECT_NEAR(framed,
                FreeCamera::framingDistance(kCar, *camera, {0, 0, 1280, 720}, {1280, 720}, view->pitch),
                1e-3f);
    view->zoomBy(1.5f);
    // A changed zoom is not applied at once; 90 frames give the distance 1.5 s to settle.
    frames(90);
    EXPECT_NEAR((camera->transform().position() - kCar.center()).magnitude(), framed * 1.5f, 1e-2f)
        << "glides out to the new distance";
}

}  // namespace

/*
 * Places the camera so that an upright cylinder fits into a chosen part of the screen. Drags,
 * zooming and touches only change yaw, pitch, zoom and the resume timer; lateUpdate turns these
 * into a pose once a frame. It searches for the distance that frames the subject, scales it by
 * zoom, lets distance and aim glide, and hands them to poseFor. The search tests candidate
 * distances with the same poseFor, so what it measures matches what is shown.
 */
#include "hud/FreeCamera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.hpp"
#include "platform/render/Mat4.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Canvas.hpp"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

constexpr int kOutlinePoints = 24;
// How fast the framing follows a new car or frame, per second.
constexpr float kGlide = 8.0f;

// A screen point as GL's -1..1 and whether it lies in front of the camera.
struct Projected {
    Vec2 ndc;
    bool inFront = false;
};

Projected project(const engine::Mat4& viewProjection, Vec3 p) {
    const Vec3 clip = viewProjection.transformPoint(p);
    const engine::Mat4& m = viewProjection;
    // The matrix's bottom row gives the depth to divide by. At or near zero the division would
    // blow up, and a negative value would mirror a point behind the camera onto the screen.
    const float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
    if (w <= 1e-4f) return {};
    return {{clip.x / w, clip.y / w}, true};
}

// The screen rectangle in -1..1 both ways.
struct NdcBox {
    Vec2 min;
    Vec2 max;

    bool holds(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Vec2 center() const { return (min + max) * 0.5f; }
};

// Pixels to -1..1: on a screen 1920 wide, a frame at x 960 with width 960 spans 0 to 1, so its
// centre is at 0.5.
NdcBox ndcOf(engine::Rect frame, Vec2 screen) {
    return {{frame.x / screen.x * 2.0f - 1.0f, frame.y / screen.y * 2.0f - 1.0f},
            {(frame.x + frame.width) / screen.x * 2.0f - 1.0f,
             (frame.y + frame.height) / screen.y * 2.0f - 1.0f}};
}

// Tests one distance by posing a trial camera and projecting the cylinder's bottom and top rims.
// The yaw is fixed at 0 because a round subject looks the same from every heading.
bool framed(const FreeCamera::Subject& subject, const engine::Camera& camera, float aspect, const NdcBox& box,
            float pitch, float distance) {
    const FreeCamera::Pose pose =
        FreeCamera::poseFor(subject, camera, aspect, box.center(), 0.0f, pitch, distance);
    const engine::Mat4 viewProjection =
        camera.projectionMatrix(aspect) * engine::Mat4::glView(pose.position, pose.rotation);
    // The corners of a polygon around the rim: when they are all in the frame, so is the circle.
    const float step = 2.0f * engine::kPi / kOutlinePoints;
    // The corners must lie outside the circle for the edges to touch it: with 24 points half a
    // step is 7.5 degrees, so a radius of 2 gives a reach of about 2.017.
    const float reach = subject.radius / std::cos(step * 0.5f);
    for (int i = 0; i < kOutlinePoints; ++i) {
        const float angle = static_cast<float>(i) * step;
        const Vec3 rim{std::sin(angle) * reach, 0.0f, std::cos(angle) * reach};
        for (float up : {0.0f, subject.height}) {
            const Projected seen = project(viewProjection, subject.base + rim + Vec3{0.0f, up, 0.0f});
            if (!seen.inFront || !box.holds(seen.ndc)) return false;
        }
    }
    return true;
}

// Nearer than this the camera would stand inside the subject.
float closest(const FreeCamera::Subject& subject, const engine::Camera& camera) {
    return std::max(subject.radius, subject.height * 0.5f) * 1.1f + camera.nearClip;
}

}  // namespace

// Aim {0, 0} is the plain case: the ray is {0, 0, 1}, tilt equals pitch and heading is 0. An aim
// off the middle turns the camera away from the subject by just enough to land the centre there.
FreeCamera::Pose FreeCamera::poseFor(const Subject& subject, const engine::Camera& camera, float aspect,
                                     Vec2 aim, float yaw, float pitch, float distance) {
    // The camera turns so that the ray through `aim` points at the centre, without rolling: first find
    // the tilt that puts that ray at the wanted slope, then the heading that turns it onto the centre.
    const float slope = std::tan(camera.fieldOfView * engine::kDeg2Rad * 0.5f);
    const Vec3 ray = Vec3{aim.x * slope * aspect, aim.y * slope, 1.0f}.normalized();
    const float upright = std::hypot(ray.y, ray.z);
    const float raySlope = std::atan2(ray.y, ray.z);
    const float pitchRad = pitch * engine::kDeg2Rad;
    // A ray far to the side has a small upright part, which can push the quotient past 1 for a
    // steep pitch; asin would then give NaN, so it is clamped.
    const float tilt = raySlope + std::asin(engine::clamp(std::sin(pitchRad) / upright, -1.0f, 1.0f));
    const float heading = std::atan2(ray.x, upright * std::cos(raySlope - tilt));
    const float yawRad = yaw * engine::kDeg2Rad;
    // The direction from camera to centre: a positive pitch makes y negative, so stepping back
    // along it puts the camera above the subject.
    const Vec3 towards{std::sin(yawRad) * std::cos(pitchRad), -std::sin(pitchRad),
                       std::cos(yawRad) * std::cos(pitchRad)};
    return {subject.center() - towards * distance,
            engine::Quat::euler(tilt * engine::kRad2Deg, yaw - heading * engine::kRad2Deg, 0.0f)};
}

// Bisects between a distance that is too near and one that fits. This relies on a subject that
// fits at one distance also fitting farther away.
float FreeCamera::framingDistance(const Subject& subject, const engine::Camera& camera, engine::Rect frame,
                                  Vec2 screen, float pitch) {
    const float aspect = screen.x / screen.y;
    const NdcBox box = ndcOf(frame, screen);
    float near = closest(subject, camera);
    float far = std::max(near * 2.0f, 400.0f);
    // The two ends are tested first: either nothing closer is allowed, or even the far limit is
    // not enough and is the best answer left.
    if (framed(subject, camera, aspect, box, pitch, near)) return near;
    if (!framed(subject, camera, aspect, box, pitch, far)) return far;
    // near never fits and far does throughout, so far is the one to return. 24 halvings shrink a
    // span of 400 to less than 0.0001.
    for (int step = 0; step < 24; ++step) {
        const float middle = (near + far) * 0.5f;
        (framed(subject, camera, aspect, box, pitch, middle) ? far : near) = middle;
    }
    return far;
}

void FreeCamera::orbit(Vec2 pixels) {
    const float width = std::max(engine::Canvas::screenSize().x, 1.0f);
    // On a screen 1920 pixels wide this is 0.125, so a drag of 80 pixels turns the view 10
    // degrees. Height uses the same scale, keeping both directions equally quick.
    const float degreesPerPixel = kDegreesPerScreenWidth / width;
    // The view follows the finger, as if it turned the showroom under it.
    yaw += pixels.x * degreesPerPixel;
    pitch = engine::clamp(pitch - pixels.y * degreesPerPixel, kMinPitch, kMaxPitch);
}

void FreeCamera::zoomBy(float factor) {
    // Written as a negation so that NaN is turned away along with zero and negative factors.
    if (!(factor > 0.0f)) return;
    zoom = engine::clamp(zoom * factor, kMinZoom, kMaxZoom);
}

// Touching stops the turn at once and clears the timer; letting go only starts the countdown that
// update runs down.
void FreeCamera::setTouched(bool touched) {
    touched_ = touched;
    if (touched) {
        if (autoTurn) autoTurn->setEnabled(false);
        resumeIn_ = 0.0f;
    } else {
        resumeIn_ = kResumeDelay;
    }
}

void FreeCamera::update() {
    // A timer at zero means no countdown is running, so the turn is switched on once per release
    // and not every frame.
    if (touched_ || resumeIn_ <= 0.0f) return;
    resumeIn_ -= engine::Time::unscaledDeltaTime();
    if (resumeIn_ <= 0.0f && autoTurn) autoTurn->setEnabled(true);
}

engine::Rect FreeCamera::frameRect(Vec2 screen) const {
    for (const engine::Ref<engine::RectTransform>& frame : frames)
        if (frame && frame->gameObject().activeInHierarchy()) {
            const engine::Rect on = frame->screenRect();
            // A rectangle a pixel or less across would leave no room to frame anything, so the
            // search moves on to the next.
            if (on.width > 1.0f && on.height > 1.0f) return on;
        }
    return {0.0f, 0.0f, screen.x, screen.y};
}

void FreeCamera::lateUpdate() {
    const engine::Camera* camera = getComponent<engine::Camera>();
    const std::optional<Subject> shown = subject ? subject() : std::nullopt;
    const Vec2 screen = engine::Canvas::screenSize();
    // Returning before placed_ is set means the first subject to appear is still framed at once,
    // without a glide.
    if (!camera || !shown || screen.x <= 0.0f || screen.y <= 0.0f) return;
    pitch = engine::clamp(pitch, kMinPitch, kMaxPitch);
    zoom = engine::clamp(zoom, kMinZoom, kMaxZoom);
    const engine::Rect frame = frameRect(screen);
    const float fitted = framingDistance(*shown, *camera, frame, screen, pitch);
    // A zoom below 1 can undercut the fitted distance, so the result is held outside the subject.
    const float distance = std::max(fitted * zoom, closest(*shown, *camera));
    const Vec2 aim = ndcOf(frame, screen).center();
    // The first placement jumps straight there. Later frames cover a share that depends on elapsed
    // time, about 0.125 at 60 frames a second, so the glide lasts equally long at other frame
    // rates.
    const float follow = placed_ ? 1.0f - std::exp(-kGlide * engine::Time::unscaledDeltaTime()) : 1.0f;
    distance_ += (distance - distance_) * follow;
    aim_ = aim_ + (aim - aim_) * follow;
    placed_ = true;
    const Pose pose = poseFor(*shown, *camera, screen.x / screen.y, aim_, yaw, pitch, distance_);
    transform().setPosition(pose.position);
    transform().setRotation(pose.rotation);
}

void FreeCamera::references(engine::ReferenceVisitor& visit) {
    for (engine::Ref<engine::RectTransform>& frame : frames)
        visit(frame);
    visit(autoTurn);
}

}  // namespace game

/*
 * Moves the camera group with the car each frame and switches between the cameras in it. Start
 * must run first: it records every camera's local pose, which later switches glide back to, and
 * gives the car a hook that reports the active camera's location. Following moves the group in
 * lateUpdate, while a switch moves single cameras inside the group from a routine, so both can run
 * at once.
 */
#include "hud/CarCameras.hpp"

#include <algorithm>

#include "platform/math/Mathf.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/Time.hpp"
#include "vehicle/CarMovement.hpp"

namespace game {
namespace {

constexpr const char* kExterior = "Exterior";
constexpr float kArrivalDistance = 0.001f;

void changeSound(CamLocation location) {
    if (CarMovement* car = CarMovement::playerCar.get()) car->carSounds.ChangeSound(location);
}

// The share of the remaining way to cover this frame: 5 per second over 0.02 s gives 0.1. The cap
// at 1 keeps a long frame from overshooting, which lerpUnclamped would not prevent by itself.
float weight(float perSecond) {
    return std::min(1.0f, perSecond * engine::Time::deltaTime());
}

engine::Vec3 lerpUnclamped(engine::Vec3 a, engine::Vec3 b, float t) {
    return a + (b - a) * t;
}

}  // namespace

void CarCamera::Start() {
    if (engine::Transform* t = transform()) {
        startPos = t->localPosition();
        startRotation = t->localRotation();
    }
}

void CarCamera::setPosition(engine::Vec3 localPosition) {
    if (engine::Transform* t = transform()) t->setLocalPosition(localPosition);
}

void CarCamera::setRotation(engine::Quat localRotation) {
    if (engine::Transform* t = transform()) t->setLocalRotation(localRotation);
}

void CarCameras::references(engine::ReferenceVisitor& visit) {
    visit(cameraGroup);
    for (CarCamera& camera : cameras)
        visit(camera.camera);
}

void CarCameras::start() {
    if (cameras.empty()) return;
    for (CarCamera& camera : cameras)
        camera.Start();
    active_ = 0;
    if (activeCam().camera) activeCam().camera->gameObject().setActive(true);
    // The rig follows the car by itself rather than as its child.
    if (cameraGroup && cameraGroup->parent() && cameraGroup->parent()->gameObject().compareTag("Player"))
        cameraGroup->setParent(nullptr);
    // Reached only when there is a camera, since activeCam indexes the list without a check. The
    // hook holds a Ref and falls back to the exterior once this component is gone.
    if (auto* car = getComponent<CarMovement>()) {
        engine::Ref<CarCameras> self(*this);
        car->hooks.activeCamera = [self] {
            return self ? self->activeCam().camLocation : CamLocation::Exterior;
        };
    }
    changeSound(activeCam().camLocation);
}

void CarCameras::lateUpdate() {
    if (cameras.empty() || !cameraGroup) return;
    std::optional<engine::Quat> road = highwayRoadRotation ? highwayRoadRotation() : std::nullopt;
    followCar(activeCam(), road);
}

void CarCameras::followCar(const CarCamera& camera, const std::optional<engine::Quat>& road) {
    engine::Transform& group = *cameraGroup;
    bool exterior = camera.camName == kExterior;
    bool highwayView = road && exterior;
    // Scaling the group moves the cameras out: the highway's exterior view sits twice as far away.
    engine::Vec3 scale = highwayView ? engine::Vec3{2, 2, 2} : engine::Vec3::one();
    group.setLocalScale(lerpUnclamped(group.localScale(), scale, weight(camChangeSpeed)));
    // The position is copied undamped; only scale and rotation lag behind the car.
    group.setPosition(transform().position());
    engine::Quat target = highwayView ? *road : transform().rotation();
    group.setRotation(engine::slerp(group.rotation(), target, weight(camera.rotateDamping)));
    // Keeps the heading alone, so the ordinary exterior view stays level when the car pitches or
    // rolls.
    if (exterior && !highwayView) group.setLocalEulerAngles({0.0f, group.localEulerAngles().y, 0.0f});
}

void CarCameras::CamChange() {
    if (cameras.empty()) return;
    // Two glides at once would pull cameras towards different places, so the running one ends
    // first.
    stopRoutine(_CameraChange);
    _CameraChange = startRoutine(cameraChange());
}

engine::Routine CarCameras::cameraChange() {
    std::size_t previous = active_;
    // Wraps around: with three cameras, index 2 is followed by 0.
    active_ = (previous + 1) % cameras.size();
    CarCamera& next = cameras[active_];
    changeSound(next.camLocation);
    // The new camera starts at the old one's current pose, even if that one was stopped halfway,
    // so the picture does not jump.
    if (engine::Transform* from = cameras[previous].transform()) {
        next.setPosition(from->localPosition());
        next.setRotation(from->localRotation());
    }
    // Hidden first, so a rig of one camera keeps it shown.
    if (cameras[previous].camera) cameras[previous].camera->gameObject().setActive(false);
    if (next.camera) next.camera->gameObject().setActive(true);
    // Also ends the glide if the camera disappears while moving.
    while (engine::Transform* moving = next.transform()) {
        float w = weight(camChangeSpeed);
        moving->setLocalPosition(lerpUnclamped(moving->localPosition(), next.startPos, w));
        moving->setLocalRotation(engine::slerp(moving->localRotation(), next.startRotation, w));
        if (engine::distance(moving->localPosition(), next.startPos) < kArrivalDistance) {
            // Resets every camera, because glides cut short earlier may have left others away from
            // their places.
            for (CarCamera& camera : cameras) {
                camera.setPosition(camera.startPos);
                camera.setRotation(camera.startRotation);
            }
            co_return;
        }
        co_await engine::nextFrame();
    }
}

void CarCameras::onDestroy() {
    // A group detached in start is no longer destroyed along with the car.
    if (cameraGroup) engine::GameObject::destroy(cameraGroup->gameObject());
}

}  // namespace game

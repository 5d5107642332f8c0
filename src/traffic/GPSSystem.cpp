/*
 * Keeps one marker at height 0 under the followed object on every late update; a traffic car
 * instead gets a marker as its child, which moves with it.
 */
#include "traffic/GPSSystem.hpp"

#include "platform/log/Log.hpp"
#include "platform/math/Quaternion.hpp"
#include "platform/scene/Singleton.hpp"

namespace game {

void GPSSystem::awake() {
    engine::registerSingleton(instance, *this);
}

void GPSSystem::setTarget(engine::GameObject& followed) {
    target = engine::Ref<engine::GameObject>(followed);
}

// Flat on the ground, seen from above, its top towards the car's heading.
void GPSSystem::lateUpdate() {
    if (!target || !gpsLocation) return;
    const engine::Transform& followed = target->transform();
    const engine::Vec3 at = followed.position();
    gpsLocation->setPosition({at.x, 0.0f, at.z});
    // The pitch of -90 lays the marker flat; a car heading of 90 turns it to 270.
    gpsLocation->setRotation(engine::Quat::euler(-90.0f, followed.eulerAngles().y + 180.0f, 0.0f));
}

void GPSSystem::addAi(engine::GameObject& ai) {
    if (!aiMarker) {
        engine::log::warning("GPSSystem: no marker to give '" + ai.name() + "'");
        return;
    }
    // Each call adds another copy, so one call per car is enough.
    engine::GameObject& marker = engine::GameObject::instantiate(*aiMarker, &ai.transform());
    marker.transform().setLocalPosition(engine::Vec3::zero());
    marker.setActive(true);
}

}  // namespace game

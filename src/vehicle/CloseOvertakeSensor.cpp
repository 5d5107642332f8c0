/*
 * Casts two sideways rays on each call of the car's closeOvertakes hook and reports a traffic car
 * that the player passes fast enough. A hit goes from sense through CloseOvertakeControl to
 * counts, which rejects cars still listed in overtakeCars. A car that counts is listed, and a
 * routine takes it off again after the wait. Until trafficSpeed is set, nothing counts.
 */
#include "vehicle/CloseOvertakeSensor.hpp"

#include <algorithm>

#include "core/Constants.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace game {

// Attaching again reuses the sensor already on the car and only replaces the hook.
CloseOvertakeSensor& CloseOvertakeSensor::attach(CarMovement& car) {
    CloseOvertakeSensor* sensor = car.getComponent<CloseOvertakeSensor>();
    if (!sensor) sensor = &car.gameObject().addComponent<CloseOvertakeSensor>();
    const engine::Ref<CloseOvertakeSensor> self(*sensor);
    car.hooks.closeOvertakes = [self] {
        if (self) self->sense();
    };
    return *sensor;
}

void CloseOvertakeSensor::sense() {
    const CarMovement* car = getComponent<CarMovement>();
    const engine::Transform* origin = car ? car->carConfig.RearRayTrans.get() : nullptr;
    if (!origin) return;
    const engine::Vec3 from = origin->position();
    // The directions follow the ray point's own right axis, so the rays turn with it.
    for (const engine::Vec3 direction : {origin->right(), -origin->right()})
        CloseOvertakeControl(engine::physics().raycast(from, direction, Constants::CLOSE_OVERTAKE_DISTANCE));
}

void CloseOvertakeSensor::CloseOvertakeControl(const std::optional<engine::RaycastHit>& hit) {
    if (!hit || !hit->collider || !hit->gameObject) return;
    engine::GameObject& object = *hit->gameObject;
    if (!object.compareTag("AICar") || !counts(object)) return;
    if (counted) counted();
    overtakeCars.emplace_back(object);
    startRoutine(DeleteOvertakeCar(engine::Ref<engine::GameObject>(object)));
}

// With traffic at 80 km/h the player needs about 92, since 1.15 * 80 = 92.
bool CloseOvertakeSensor::counts(const engine::GameObject& object) const {
    const bool known =
        std::any_of(overtakeCars.begin(), overtakeCars.end(),
                    [&](const engine::Ref<engine::GameObject>& car) { return car.get() == &object; });
    if (known || !trafficSpeed) return false;
    const std::optional<float> speed = trafficSpeed(object);
    const CarMovement* car = getComponent<CarMovement>();
    if (!speed || !car) return false;
    const float own = car->getSpeed();
    // Standing beside a standing car is no overtake, though 0 is at least 1.15 times 0.
    return own > 0.0f && own >= kSpeedFactor * *speed;
}

// The reference is taken by value so that the routine holds its own copy across the wait. Entries
// whose object is gone are dropped in the same sweep.
engine::Routine CloseOvertakeSensor::DeleteOvertakeCar(engine::Ref<engine::GameObject> car) {
    co_await engine::waitForSeconds(kForgetAfter);
    std::erase_if(overtakeCars, [&](const engine::Ref<engine::GameObject>& entry) {
        return entry.get() == car.get() || !entry;
    });
}

}  // namespace game

/*
 * Turns the garage's catalog into drivable cars for a scene, in catalog order, joining each
 * entry's physics, fitted model and cameras. A separate lookup picks the physics of the car to be
 * driven from the saved id.
 */
#include "scenes/PlayerCars.hpp"

#include "core/PrefsManager.hpp"
#include "scenes/CarItemModels.hpp"
#include "scenes/DriveWorld.hpp"
#include "vehicle/CarAssembly.hpp"

namespace scenes {

std::vector<game::Car> buildPlayerCars(const game::CarCatalog& catalog, engine::Vec3 ground, float heading) {
    std::vector<game::Car> cars;
    for (const game::GarageCar& content : catalog.cars()) {
        const game::CarContent& physics = *catalog.physics(content.id);
        // Dropped a little onto its wheels, as from a lift.
        const engine::Vec3 position = ground + engine::Vec3{0.0f, physics.wheel.radius + 0.3f, 0.0f};
        // The start height follows the wheel size: a radius of 0.35 puts the car 0.65 above
        // `ground`. The fitting, cameras and tag below all need this assembled car.
        game::CarMovement& car = game::assembleCar(physics, position, heading);
        car.gameObject().setTag("Player");
        game::fitCarProperties(car, content, buildGarageCarModel(car, physics, content));
        buildCarCameras(car, physics);
        cars.push_back({content.price, car.gameObject(), content.name});
    }
    return cars;
}

const game::CarContent* drivenCarContent(const game::CarCatalog& catalog) {
    if (const game::GarageCar* active = catalog.find(game::PrefsManager::ActiveCarId()))
        return catalog.physics(active->id);
    return catalog.cars().empty() ? nullptr : catalog.physics(catalog.cars().front().id);
}

}  // namespace scenes

#include "scenes/TestDriveScene.hpp"

#include "core/PrefsManager.hpp"
#include "garage/CarCatalog.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "scenes/CarItemModels.hpp"
#include "scenes/DriveWorld.hpp"
#include "scenes/DrivingHud.hpp"
#include "vehicle/CarAssembly.hpp"

namespace scenes {
namespace {

// The car with the items fitted to it in the garage.
void buildCar(const game::CarContent& physics, const game::GarageCar& content) {
    game::CarMovement& car = game::assembleCar(physics, {0.0f, physics.wheel.radius + 0.3f, 0.0f}, 0.0f);
    car.gameObject().setTag("Player");
    game::fitCarProperties(car, content, buildGarageCarModel(car, physics, content));
    buildCarCameras(car, physics);
    car.gameObject().setActive(true);
}

// The car the player chose in the garage; the test car when the save names none the garage has.
const game::GarageCar* chosenCar(const game::CarCatalog& catalog) {
    const std::string chosen = game::PrefsManager::ActiveCarId();
    if (const game::GarageCar* car = catalog.find(chosen)) return car;
    engine::log::warning("TestDrive: the garage has no car '" + chosen + "'; driving '" + kTestDriveCar +
                         "'");
    return catalog.find(kTestDriveCar);
}

}  // namespace

engine::SceneBuild buildTestDriveScene(engine::Scene&) {
    buildDriveGround();
    co_yield 0.3f;
    const game::CarCatalog catalog = game::CarCatalog::load();
    catalog.installFirstCarIdSource();
    const game::GarageCar* car = chosenCar(catalog);
    if (!car) {
        engine::log::error(std::string("TestDrive: no usable car '") + kTestDriveCar +
                           "' in content/garage and content/cars");
        co_return;
    }
    co_yield 0.6f;
    const game::CarContent& physics = *catalog.physics(car->id);
    buildDrivingHud(physics);
    buildCar(physics, *car);
}

}  // namespace scenes

/*
 * Puts the player's chosen car into a scene together with its HUD. The garage catalog yields the
 * car and its physics; the HUD is built from the physics, then the car, and last the minimap is
 * pointed at the car. The test drive scene is the same car on a plain drive ground.
 */
#include "scenes/TestDriveScene.hpp"

#include <string>

#include "core/PrefsManager.hpp"
#include "garage/CarCatalog.hpp"
#include "levels/LevelManager.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "scenes/CarItemModels.hpp"
#include "scenes/DriveWorld.hpp"
#include "scenes/DrivingHud.hpp"
#include "vehicle/CarAssembly.hpp"

namespace scenes {
namespace {

// The car with the items fitted to it in the garage.
game::CarMovement& buildCar(const game::CarContent& physics, const game::GarageCar& content,
                            engine::Vec3 position, float heading) {
    game::CarMovement& car = game::assembleCar(physics, position, heading);
    car.gameObject().setTag("Player");
    game::fitCarProperties(car, content, buildGarageCarModel(car, physics, content));
    buildCarCameras(car, physics);
    // Comes last, when the tag, the fitted items and the cameras are in place.
    car.gameObject().setActive(true);
    return car;
}

// The minimap follows the car and shows the bars of the kind being driven.
void startMinimap(const Minimap& minimap, game::CarMovement& car) {
    minimap.gps.setTarget(car.gameObject());
    // With no level manager the minimap still follows the car, but no bars are chosen.
    if (!game::LevelManager::instance) return;
    const game::Level& level = *game::LevelManager::instance->activeLevel;
    minimap.bars.enableBarsOf(level.getActiveMode(), level.freeRideEarningMoney);
}

// The car the player chose in the garage; the test car when the save names none the garage has.
const game::GarageCar* chosenCar(const game::CarCatalog& catalog, std::string_view scene) {
    const std::string chosen = game::PrefsManager::ActiveCarId();
    if (const game::GarageCar* car = catalog.find(chosen)) return car;
    engine::log::warning(std::string(scene) + ": the garage has no car '" + chosen + "'; driving '" +
                         kTestDriveCar + "'");
    // Still null when the garage lacks the test car too; buildChosenCar checks for that.
    return catalog.find(kTestDriveCar);
}

}  // namespace

game::CarMovement* buildChosenCar(engine::Vec3 position, std::string_view scene, float heading) {
    const game::CarCatalog catalog = game::CarCatalog::load();
    // Goes before chosenCar, which asks the prefs for the active car's id.
    catalog.installFirstCarIdSource();
    const game::GarageCar* car = chosenCar(catalog, scene);
    if (!car) {
        engine::log::error(std::string(scene) + ": no usable car '" + kTestDriveCar +
                           "' in content/garage and content/cars");
        return nullptr;
    }
    const game::CarContent& physics = *catalog.physics(car->id);
    const Minimap minimap = buildDrivingHud(physics);
    // The car starts above `position` by its wheel radius plus 0.3, so the wheels begin clear of
    // the ground: a radius of 0.35 gives 0.65.
    game::CarMovement& driven =
        buildCar(physics, *car, position + engine::Vec3{0.0f, physics.wheel.radius + 0.3f, 0.0f}, heading);
    startMinimap(minimap, driven);
    return &driven;
}

engine::SceneBuild buildTestDriveScene(engine::Scene&) {
    buildDriveGround();
    co_yield 0.3f;
    // The result is not needed here: without a usable car the error is logged and the scene keeps
    // just its ground.
    buildChosenCar(engine::Vec3::zero(), "TestDrive");
}

}  // namespace scenes

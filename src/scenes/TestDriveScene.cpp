#include "scenes/TestDriveScene.hpp"

#include "platform/log/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "scenes/CarModel.hpp"
#include "scenes/DriveWorld.hpp"
#include "scenes/DrivingHud.hpp"
#include "vehicle/CarAssembly.hpp"

namespace scenes {
namespace {

void buildCar(const game::CarContent& content) {
    game::CarMovement& car = game::assembleCar(content, {0.0f, content.wheel.radius + 0.3f, 0.0f}, 0.0f);
    car.gameObject().setTag("Player");
    buildCarModel(car, content);
    buildCarCameras(car, content);
    car.gameObject().setActive(true);
}

}  // namespace

engine::SceneBuild buildTestDriveScene(engine::Scene&) {
    buildDriveGround();
    co_yield 0.3f;
    const game::CarContentList content = game::loadCarContent();
    const game::CarContent* car = content.find(kTestDriveCar);
    if (!car) {
        engine::log::error(std::string("TestDrive: no usable car '") + kTestDriveCar + "' in content/cars");
        co_return;
    }
    co_yield 0.6f;
    buildDrivingHud(*car);
    buildCar(*car);
}

}  // namespace scenes

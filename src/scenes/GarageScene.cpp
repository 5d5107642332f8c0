#include "scenes/GarageScene.hpp"

#include <vector>

#include "garage/Car.hpp"
#include "garage/CarCatalog.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/MeshShapes.hpp"
#include "platform/render/Sky.hpp"
#include "platform/scene/GameObject.hpp"
#include "scenes/CarItemModels.hpp"
#include "scenes/CarModel.hpp"
#include "scenes/GarageMenu.hpp"
#include "vehicle/CarAssembly.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
namespace meshes = engine::meshes;

constexpr Color kFloor{0.16f, 0.17f, 0.19f, 1.0f};
constexpr Color kTurntable{0.30f, 0.31f, 0.34f, 1.0f};
constexpr Color kWall{0.10f, 0.11f, 0.13f, 1.0f};
constexpr float kFloorThickness = 0.2f;

void solid(std::string name, engine::MeshPtr mesh, Color color, Vec3 position, Vec3 size) {
    GameObject& object = GameObject::create(std::move(name));
    object.transform().setPosition(position);
    object.addComponent<engine::MeshRenderer>(std::move(mesh), color);
    object.addComponent<engine::BoxCollider>().setSize(size);
}

// A dark hall with a turntable in the middle and the ceiling's light falling from the front left.
void buildShowroom() {
    const Vec3 floor{60.0f, kFloorThickness, 60.0f};
    solid("Floor", meshes::box(floor), kFloor, {0, -kFloorThickness * 0.5f, 0}, floor);
    GameObject& table = GameObject::create("Turntable");
    table.transform().setPosition({0, 0.01f, 0});
    table.addComponent<engine::MeshRenderer>(meshes::cylinder(3.6f, 0.04f), kTurntable);
    const Vec3 wall{40.0f, 8.0f, 0.4f};
    solid("BackWall", meshes::box(wall), kWall, {0, 4.0f, -8.0f}, wall);
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setEulerAngles({50.0f, 150.0f, 0.0f});
    auto& light = sun.addComponent<engine::Light>();
    light.ambient = {0.42f, 0.43f, 0.48f, 1.0f};
    light.shadowStrength = 0.5f;
    auto& studio = sun.addComponent<engine::Sky>();
    studio.kind = engine::SkyKind::Studio;
    studio.fogDistance = 0.0f;
}

void buildCamera() {
    GameObject& object = GameObject::create("GarageCamera");
    object.setTag("MainCamera");
    object.transform().setPosition({4.6f, 1.9f, 5.4f});
    // Aimed beside the car, so that the car stands right of the stat bars.
    object.transform().lookAt({0.55f, 0.45f, -0.45f});
    auto& camera = object.addComponent<engine::Camera>();
    camera.fieldOfView = 34.0f;
    camera.clearColor = {0.05f, 0.05f, 0.06f, 1.0f};
}

// A car on its own stand, raised so that the car's origin at the stand puts its wheels on the floor;
// the garage moves it between the stand and the waiting height above it.
game::Car buildCar(const game::CarCatalog& catalog, const game::GarageCar& content) {
    const game::CarContent& physics = *catalog.physics(content.id);
    GameObject& stand = GameObject::create("Stand_" + content.id);
    stand.transform().setPosition({0, -CarShape::of(physics).groundY + 0.02f, 0});
    game::CarMovement& car = game::assembleCar(physics, {0, 50, 0}, -30.0f, game::GameMode::Menu);
    car.transform().setParent(&stand.transform(), true);
    fitCarProperties(car, content, buildGarageCarModel(car, physics, content));
    car.gameObject().setActive(true);
    return {content.price, car.gameObject()};
}

}  // namespace

engine::SceneBuild buildGarageScene(engine::Scene&) {
    buildShowroom();
    buildCamera();
    co_yield 0.2f;
    const game::CarCatalog catalog = game::CarCatalog::load();
    catalog.installFirstCarIdSource();
    std::vector<game::Car> cars;
    for (const game::GarageCar& content : catalog.cars())
        cars.push_back(buildCar(catalog, content));
    if (cars.empty()) engine::log::error("Garage: no car to show; content/garage and content/cars give none");
    co_yield 0.7f;
    buildGarageMenu(std::move(cars));
}

}  // namespace scenes

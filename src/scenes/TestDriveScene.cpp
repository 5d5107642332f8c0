#include "scenes/TestDriveScene.hpp"

#include "hud/CarSteeringManager.hpp"
#include "hud/KeyboardDriving.hpp"
#include "hud/ModernDashboard.hpp"
#include "hud/Pedals.hpp"
#include "hud/WheelSteering.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/PlaneCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/MeshShapes.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "scenes/UiBuilder.hpp"
#include "vehicle/CarAssembly.hpp"

namespace scenes {
namespace {

using namespace engine;

void buildGround() {
    GameObject& ground = GameObject::create("Ground");
    ground.setTag("Ground");
    ground.addComponent<PlaneCollider>();
    ground.addComponent<MeshRenderer>(meshes::box({2000.0f, 0.02f, 2000.0f}),
                                      Color{0.30f, 0.32f, 0.33f, 1.0f});
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setEulerAngles({45.0f, 60.0f, 0.0f});
    sun.addComponent<Light>();
}

void buildCar(const game::CarContent& content) {
    game::CarMovement& car = game::assembleCar(content, {0.0f, content.wheel.radius + 0.3f, 0.0f}, 0.0f);
    car.gameObject().setTag("Player");
    car.gameObject().addComponent<MeshRenderer>(meshes::box(content.bodySize),
                                                Color{0.80f, 0.10f, 0.08f, 1.0f});
    GameObject& camera = GameObject::create("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setParent(&car.transform(), false);
    camera.transform().setLocalPosition({0.0f, 3.0f, -8.0f});
    camera.transform().setLocalEulerAngles({12.0f, 0.0f, 0.0f});
    camera.addComponent<Camera>();
    car.gameObject().setActive(true);
}

void buildControls() {
    Canvas& canvas = Canvas::create("DriveCanvas");
    Transform& root = canvas.transform();
    GameObject& controls = GameObject::create("Controls");
    controls.addComponent<game::Pedals>();
    controls.addComponent<game::KeyboardDriving>();
    auto& steering = controls.addComponent<game::CarSteeringManager>();
    Image& wheel = ui::image(root, "SteeringWheel", ui::Place::at({0.15f, 0.2f}, {0, 0}, {220, 220}),
                             Color{0.1f, 0.1f, 0.12f, 0.8f});
    wheel.gameObject().addComponent<game::WheelSteering>();
    steering.steeringWheelType = wheel.gameObject();
    GameObject& dashboard = GameObject::create("Dashboard");
    dashboard.transform().setParent(&root, false);
    auto& display = dashboard.addComponent<game::ModernDashboard>();
    display.speed = ui::label(root, "Speed", ui::Place::at({0.5f, 0.1f}, {0, 0}, {200, 60}), "00", 48);
    display.gear = ui::label(root, "Gear", ui::Place::at({0.5f, 0.1f}, {140, 0}, {80, 60}), "1", 40);
}

}  // namespace

SceneBuild buildTestDriveScene(Scene&) {
    buildGround();
    co_yield 0.3f;
    buildControls();
    const game::CarContentList content = game::loadCarContent();
    const game::CarContent* car = content.find(kTestDriveCar);
    if (!car) {
        log::error(std::string("TestDrive: no usable car '") + kTestDriveCar + "' in content/cars");
        co_return;
    }
    co_yield 0.6f;
    buildCar(*car);
}

}  // namespace scenes

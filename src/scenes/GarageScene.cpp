#include "scenes/GarageScene.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "garage/Car.hpp"
#include "garage/CarCatalog.hpp"
#include "garage/GarageManager.hpp"
#include "hud/AutoRotate.hpp"
#include "hud/FreeCamera.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Mat4.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "scenes/CarItemModels.hpp"
#include "scenes/CarModel.hpp"
#include "scenes/GarageMenu.hpp"
#include "scenes/GarageShowroom.hpp"
#include "vehicle/CarAssembly.hpp"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Vec3;

// The camera looks at the car from its front left, a little above the roof, until the player turns it.
constexpr float kFirstHeading = 145.0f;

GameObject* shownCar() {
    const game::GarageManager* garage = game::GarageManager::instance.get();
    const game::Car* shown = garage ? garage->activeCar() : nullptr;
    return shown ? shown->car.get() : nullptr;
}

// What the camera keeps in view: the shown car, as the upright cylinder it sweeps turning on its stand
// (which turns it about its own origin). Measured in the car's own frame, so the framing holds still
// while the car turns.
std::optional<game::FreeCamera::Subject> shownCarSpace() {
    const GameObject* shown = shownCar();
    if (!shown) return std::nullopt;
    const engine::Transform& car = shown->transform();
    const engine::Quat unturn = car.rotation().inverse();
    const engine::Mat4 intoCar = engine::Mat4::trs(unturn * -car.position(), unturn, Vec3::one());
    float radius = 0.0f;
    float bottom = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::lowest();
    for (engine::MeshRenderer* part : shown->getComponentsInChildren<engine::MeshRenderer>()) {
        if (!part->visible || !part->mesh) continue;
        const engine::Bounds box = part->mesh->bounds().transformed(intoCar * part->worldMatrix());
        radius = std::max({radius, std::hypot(box.min.x, box.min.z), std::hypot(box.min.x, box.max.z),
                           std::hypot(box.max.x, box.min.z), std::hypot(box.max.x, box.max.z)});
        bottom = std::min(bottom, box.min.y);
        top = std::max(top, box.max.y);
    }
    if (top < bottom) return std::nullopt;
    return game::FreeCamera::Subject{car.position() + Vec3{0, bottom, 0}, radius, top - bottom};
}

game::FreeCamera& buildCamera(engine::Transform& turntable) {
    GameObject& object = GameObject::create("GarageCamera");
    object.setTag("MainCamera");
    auto& camera = object.addComponent<engine::Camera>();
    camera.fieldOfView = 34.0f;
    camera.clearColor = {0.05f, 0.05f, 0.06f, 1.0f};
    auto& view = object.addComponent<game::FreeCamera>();
    view.yaw = kFirstHeading;
    view.pitch = 12.0f;
    view.autoTurn = engine::Ref<game::AutoRotate>(*turntable.gameObject().getComponent<game::AutoRotate>());
    view.subject = shownCarSpace;
    return view;
}

// A car on its own stand, raised so that the car's origin at the stand puts its wheels on the floor;
// the garage moves it between the stand and the waiting height above it.
game::Car buildCar(const game::CarCatalog& catalog, const game::GarageCar& content,
                   engine::Transform& turntable) {
    const game::CarContent& physics = *catalog.physics(content.id);
    GameObject& stand = GameObject::create("Stand_" + content.id);
    stand.transform().setParent(&turntable, false);
    stand.transform().setLocalPosition({0, -CarShape::of(physics).groundY + 0.02f, 0});
    game::CarMovement& car = game::assembleCar(physics, {0, 50, 0}, -30.0f, game::GameMode::Menu);
    car.transform().setParent(&stand.transform(), true);
    fitCarProperties(car, content, buildGarageCarModel(car, physics, content));
    car.gameObject().setActive(true);
    return {content.price, car.gameObject(), content.name};
}

}  // namespace

engine::SceneBuild buildGarageScene(engine::Scene&) {
    engine::Transform& turntable = buildShowroom(kFirstHeading, shownCar);
    game::FreeCamera& camera = buildCamera(turntable);
    co_yield 0.2f;
    const game::CarCatalog catalog = game::CarCatalog::load();
    catalog.installFirstCarIdSource();
    std::vector<game::Car> cars;
    for (const game::GarageCar& content : catalog.cars())
        cars.push_back(buildCar(catalog, content, turntable));
    if (cars.empty()) engine::log::error("Garage: no car to show; content/garage and content/cars give none");
    co_yield 0.7f;
    buildGarageMenu(std::move(cars), camera);
}

}  // namespace scenes

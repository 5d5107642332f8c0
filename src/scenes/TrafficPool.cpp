/*
 * Builds the traffic cars once, up front, as inactive objects under one holder. For each style the
 * chassis and the meshes are made a single time and shared by the cars of that style, while one
 * wheel model serves them all. Each car is then put together from physics body, collider, driver,
 * wheels, rays and drawn parts, and tagged at the end. Nothing here activates a car; the caller
 * gets references for that.
 */
#include "scenes/TrafficPool.hpp"

#include <string>

#include "platform/log/Log.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "scenes/CarModel.hpp"
#include "scenes/TrafficCarModel.hpp"
#include "traffic/CarAISystem.hpp"
#include "traffic/MeshVisibleController.hpp"
#include "traffic/TrafficContent.hpp"
#include "vehicle/CarAssembly.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Transform;
using engine::Vec3;

constexpr Color kTrim{0.07f, 0.08f, 0.1f, 1.0f};
constexpr Color kGlass{0.07f, 0.09f, 0.12f, 1.0f};
// The lamps use the Glow material, with values above 1 to be brighter than plain white.
constexpr Color kHeadLamp{2.4f, 2.4f, 2.1f, 1.0f};
constexpr Color kTailLamp{1.4f, 0.08f, 0.06f, 1.0f};
constexpr Color kTyre{0.06f, 0.06f, 0.07f, 1.0f};
constexpr Color kRim{0.72f, 0.73f, 0.76f, 1.0f};
// Stands in until the car's start paints it.
constexpr Color kPrimer{0.6f, 0.6f, 0.6f, 1.0f};
// The ray's height over the road: over every car's bumper and low enough to meet the lowest body.
constexpr float kRayHeight = 0.7f;
// Measured from the ground under the wheels, not from the car's origin.
constexpr float kCenterOfMassHeight = 0.55f;

GameObject& child(Transform& parent, std::string name, Vec3 localPosition = Vec3::zero()) {
    GameObject& object = GameObject::create(std::move(name));
    object.transform().setParent(&parent, false);
    object.transform().setLocalPosition(localPosition);
    return object;
}

// Only the body and its trim cast shadows: the wheels' and lamps' would hardly show.
GameObject& drawn(Transform& parent, std::string name, engine::MeshPtr mesh, Color color, bool shadows,
                  Material material = Material::Matte) {
    GameObject& object = child(parent, std::move(name));
    auto& renderer = object.addComponent<engine::MeshRenderer>(std::move(mesh), color);
    renderer.castShadows = shadows;
    renderer.material = material;
    return object;
}

// Walks the whole tree below `transform`, but reaches only the objects that exist at the time of
// the call.
void tagAll(Transform& transform) {
    transform.gameObject().setTag(game::CarAISystem::kTag);
    for (Transform* below : transform.children())
        tagAll(*below);
}

// Needs the wheels from assembleWheels: the tyre is drawn on the first child of each wheel's
// collider. The rim hangs below that child, so it moves and turns with the tyre.
void buildWheelModels(game::Wheels& wheels, const TrafficWheelModel& wheel) {
    for (game::Wheel* each : wheels.all()) {
        Transform* model = each->wheelCollider->transform().child(0);
        auto& tyre = model->gameObject().addComponent<engine::MeshRenderer>(wheel.tyre, kTyre);
        tyre.castShadows = false;
        tyre.material = Material::Rubber;
        drawn(*model, "Rim", wheel.rim, kRim, false, Material::Chrome);
    }
}

// Just inside the nose, so the ray starts within the car's own collider and never meets it.
void buildRays(game::AIRays& rays, Transform& car, const game::TrafficStyle& style, float groundY) {
    // A style 1.8 wide and 4.4 long gives x 0.7 and z 2.1, which is 0.2 in from the sides and 0.1
    // behind the nose.
    const float y = groundY + kRayHeight, z = style.size.z * 0.5f - 0.1f, x = style.size.x * 0.5f - 0.2f;
    rays.FL = child(car, "FL", {-x, y, z}).transform();
    rays.FR = child(car, "FR", {x, y, z}).transform();
    rays.FM = child(car, "FM", {0.0f, y, z}).transform();
}

GameObject& trafficCar(int number, const game::TrafficStyle& style, const game::CarContent& chassis,
                       const TrafficCarModel& model, const TrafficWheelModel& wheel, Transform& holder) {
    // The ground's height in the car's own space, where the wheel mounts are at 0. The car is
    // raised by its negative: a groundY of -0.5 puts the car at 0.5 and the ground under its
    // wheels at 0.
    const float groundY = CarShape::of(chassis).groundY;
    GameObject& object = GameObject::create("AICar" + std::to_string(number));
    // Kept off for the whole build, so the components do not start on a half-built car.
    object.setActive(false);
    object.transform().setParent(&holder, false);
    object.transform().setLocalPosition({0.0f, -groundY, 0.0f});
    auto& body = object.addComponent<engine::Rigidbody>();
    body.setMass(chassis.mass);
    body.setIsKinematic(true);
    // From the underside to the roof. With groundY -0.5, a style 1.5 high and a bottom of -0.3 the
    // height is 1.3 and the centre 0.35, so the box spans -0.3 to 1.0 and stays clear of the road.
    const float height = groundY + style.size.y - model.bottom;
    auto& box = object.addComponent<engine::BoxCollider>();
    box.setSize({style.size.x, height, style.size.z});
    box.setCenter({0.0f, model.bottom + height * 0.5f, 0.0f});
    auto& driver = object.addComponent<game::CarAISystem>();
    driver.MaxSpeed = style.maxSpeed;
    driver.EngineTorque = style.engineTorque;
    driver.centerOfMass =
        child(object.transform(), "CenterOfMass", {0.0f, groundY + kCenterOfMassHeight, 0.0f}).transform();
    // Has to come before buildWheelModels, which hangs its meshes on the wheels made here.
    game::assembleWheels(driver.wheels, object.transform(), chassis);
    buildWheelModels(driver.wheels, wheel);
    buildRays(driver.rays, object.transform(), style, groundY);
    GameObject& paint = drawn(object.transform(), "Body", model.body, kPrimer, true, Material::Paint);
    paint.addComponent<game::MeshVisibleController>();
    // The driver keeps the painted part so that the primer colour can be replaced on it.
    driver.body = paint;
    drawn(object.transform(), "Glass", model.glass, kGlass, true, Material::Glass);
    drawn(object.transform(), "Trim", model.trim, kTrim, true);
    drawn(object.transform(), "HeadLamps", model.headLamps, kHeadLamp, false, Material::Glow);
    drawn(object.transform(), "TailLamps", model.tailLamps, kTailLamp, false, Material::Glow);
    // After the last part is attached, as later children would be left without the tag.
    tagAll(object.transform());
    return object;
}

}  // namespace

std::vector<engine::Ref<GameObject>> buildTrafficPool(int count) {
    GameObject& holder = GameObject::create("AICars");
    const game::TrafficContent content = game::loadTrafficContent();
    std::vector<engine::Ref<GameObject>> pool;
    // Leaves before the loop below, whose remainder by the number of styles needs at least one.
    // The empty holder stays in the scene.
    if (content.styles.empty()) {
        engine::log::error("AICars: the traffic content has no car style; the scene has no traffic");
        return pool;
    }
    // `chassis` and `models` run parallel to content.styles: the same index picks all three.
    std::vector<game::CarContent> chassis;
    std::vector<TrafficCarModel> models;
    for (const game::TrafficStyle& style : content.styles) {
        chassis.push_back(content.chassis(style));
        models.push_back(TrafficCarModel::of(style, chassis.back()));
    }
    const TrafficWheelModel wheel = TrafficWheelModel::of(content.wheels.wheel.radius);
    // Five cars over three styles take the styles 0, 1, 2, 0, 1 and the names AICar1 to AICar5. A
    // count of zero gives an empty pool.
    for (int i = 0; i < count; ++i) {
        const std::size_t style = static_cast<std::size_t>(i) % content.styles.size();
        pool.emplace_back(trafficCar(i + 1, content.styles[style], chassis[style], models[style], wheel,
                                     holder.transform()));
    }
    return pool;
}

}  // namespace scenes

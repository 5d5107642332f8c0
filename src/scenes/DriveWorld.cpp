#include "scenes/DriveWorld.hpp"

#include <string>

#include "hud/CarCameras.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/PlaneCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/MeshShapes.hpp"
#include "platform/scene/GameObject.hpp"
#include "scenes/CarModel.hpp"
#include "traffic/GPSSystem.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshPtr;
using engine::Vec3;
namespace meshes = engine::meshes;

constexpr Color kAsphalt{0.24f, 0.25f, 0.27f, 1.0f};
constexpr Color kPaint{0.92f, 0.92f, 0.88f, 1.0f};
constexpr Color kCone{1.0f, 0.45f, 0.05f, 1.0f};
constexpr Color kCrate{0.62f, 0.46f, 0.26f, 1.0f};
constexpr Color kSky{0.53f, 0.70f, 0.88f, 1.0f};

constexpr float kRoadStart = -100.0f;
constexpr float kRoadEnd = 1500.0f;
constexpr float kLaneHalfWidth = 3.5f;
constexpr float kEdge = 7.2f;
constexpr float kPaintY = 0.015f;

GameObject& placed(std::string name, MeshPtr mesh, Color color, Vec3 position) {
    GameObject& object = GameObject::create(std::move(name));
    object.transform().setPosition(position);
    object.addComponent<engine::MeshRenderer>(std::move(mesh), color);
    return object;
}

void buildMarkings() {
    const float length = kRoadEnd - kRoadStart;
    const float middle = (kRoadStart + kRoadEnd) * 0.5f;
    MeshPtr edge = meshes::box({0.2f, 0.01f, length});
    for (float x : {-kEdge, kEdge})
        placed("EdgeLine", edge, kPaint, {x, kPaintY, middle});
    MeshPtr dash = meshes::box({0.15f, 0.01f, 3.0f});
    for (float z = kRoadStart; z < kRoadEnd; z += 9.0f)
        for (float x : {-kLaneHalfWidth, 0.0f, kLaneHalfWidth})
            placed("LaneLine", dash, kPaint, {x, kPaintY, z});
    MeshPtr cross = meshes::box({kEdge * 2.0f, 0.01f, 0.4f});
    for (float z = 0.0f; z < kRoadEnd; z += 50.0f)
        placed("CrossLine", cross, kPaint, {0.0f, kPaintY, z + 5.0f});
}

void buildProps() {
    MeshPtr cone = meshes::cylinder(0.18f, 0.6f, 12);
    MeshPtr crate = meshes::box({1.2f, 1.2f, 1.2f});
    for (float z = kRoadStart; z < kRoadEnd; z += 25.0f) {
        for (float x : {-kEdge - 0.6f, kEdge + 0.6f})
            placed("Cone", cone, kCone, {x, 0.3f, z});
        // Crates are solid, so they stand well off the road.
        for (float x : {-14.0f, 16.0f}) {
            GameObject& box = placed("Crate", crate, kCrate, {x, 0.6f, z + 12.0f});
            box.addComponent<engine::BoxCollider>().setSize({1.2f, 1.2f, 1.2f});
        }
    }
}

engine::Camera& rigCamera(engine::Transform& group, std::string name, Vec3 position, Vec3 euler) {
    GameObject& object = GameObject::create(std::move(name));
    object.setTag("MainCamera");
    object.transform().setParent(&group, false);
    object.transform().setLocalPosition(position);
    object.transform().setLocalEulerAngles(euler);
    auto& camera = object.addComponent<engine::Camera>();
    camera.clearColor = kSky;
    // The minimap's marker is for the minimap alone.
    camera.cullingMask &= ~(1u << game::GPSSystem::kMarkerLayer);
    return camera;
}

game::CarCamera rigEntry(std::string name, engine::Camera& camera, float rotateDamping,
                         game::CamLocation location, bool showDashboards) {
    game::CarCamera entry;
    entry.camName = std::move(name);
    entry.camera = camera;
    entry.rotateDamping = rotateDamping;
    entry.camLocation = location;
    entry.showDashboards = showDashboards;
    return entry;
}

}  // namespace

void buildDriveGround() {
    GameObject& ground = GameObject::create("Ground");
    ground.setTag("Ground");
    ground.addComponent<engine::PlaneCollider>();
    ground.addComponent<engine::MeshRenderer>(meshes::box({3000.0f, 0.02f, 3000.0f}), kAsphalt);
    buildMarkings();
    buildProps();
    buildSun();
}

void buildSun() {
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setEulerAngles({45.0f, 60.0f, 0.0f});
    sun.addComponent<engine::Light>();
}

void buildCarCameras(game::CarMovement& car, const game::CarContent& content) {
    GameObject& group = GameObject::create("cameraGroup");
    group.transform().setParent(&car.transform(), false);
    const CarShape shape = CarShape::of(content);
    engine::Camera& exterior = rigCamera(
        group.transform(), "Exterior", {0.0f, shape.top() + 1.9f, shape.rear() - 4.4f}, {12.0f, 0.0f, 0.0f});
    // On the driver's side at the windscreen's foot, clear of the cabin's faces, over the bonnet.
    engine::Camera& interior =
        rigCamera(group.transform(), "Interior", {-0.35f, shape.top() + 0.3f, shape.windscreenFoot() + 0.05f},
                  {3.0f, 0.0f, 0.0f});
    interior.fieldOfView = 70.0f;
    interior.nearClip = 0.05f;
    interior.gameObject().setActive(false);  // the rig shows the first camera
    auto& rig = car.gameObject().addComponent<game::CarCameras>();
    rig.cameraGroup = group.transform();
    rig.cameras.push_back(rigEntry("Exterior", exterior, 5.0f, game::CamLocation::Exterior, false));
    rig.cameras.push_back(rigEntry("Interior", interior, 20.0f, game::CamLocation::Interior, true));
}

}  // namespace scenes

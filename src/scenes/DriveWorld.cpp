/*
 * Sets up the light and the cameras around the player car. The sun is an object of its own, while
 * the two cameras hang in a group under the car, placed by the car's shape. Both are then listed
 * in a rig component on the car itself, exterior first, with the interior one switched off to
 * match.
 */
#include "scenes/DriveWorld.hpp"

#include <string>

#include "hud/CarCameras.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/Sky.hpp"
#include "platform/scene/GameObject.hpp"
#include "scenes/CarModel.hpp"
#include "traffic/GPSSystem.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

constexpr Color kSky{0.53f, 0.70f, 0.88f, 1.0f};

engine::Camera& rigCamera(engine::Transform& group, std::string name, Vec3 position, Vec3 euler) {
    GameObject& object = GameObject::create(std::move(name));
    object.setTag("MainCamera");
    // Passing false keeps the local pose rather than the world pose; the position and angles that
    // follow are relative to the group.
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

void buildSun() {
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setEulerAngles({45.0f, 60.0f, 0.0f});
    sun.addComponent<engine::Light>();
    sun.addComponent<engine::Sky>();
}

void buildCarCameras(game::CarMovement& car, const game::CarContent& content) {
    GameObject& group = GameObject::create("cameraGroup");
    group.transform().setParent(&car.transform(), false);
    // The exterior offset grows with the car: a top at 1.4 and a rear at -2.1 put that camera at y
    // = 3.3, z = -6.5.
    const CarShape shape = CarShape::of(content);
    engine::Camera& exterior = rigCamera(
        group.transform(), "Exterior", {0.0f, shape.top() + 1.9f, shape.rear() - 4.4f}, {12.0f, 0.0f, 0.0f});
    // In the driver's seat, looking over the steering wheel and the bonnet.
    engine::Camera& interior = rigCamera(group.transform(), "Interior", shape.eye(), {3.0f, 0.0f, 0.0f});
    interior.fieldOfView = 70.0f;
    // The eye is inside the car, so the near plane comes in close; a farther one would cut away
    // the parts right in front of the driver.
    interior.nearClip = 0.05f;
    interior.gameObject().setActive(false);  // the rig shows the first camera
    auto& rig = car.gameObject().addComponent<game::CarCameras>();
    rig.cameraGroup = group.transform();
    // The order of these entries matters: the first has to be the camera that was left active.
    rig.cameras.push_back(rigEntry("Exterior", exterior, 5.0f, game::CamLocation::Exterior, false));
    rig.cameras.push_back(rigEntry("Interior", interior, 20.0f, game::CamLocation::Interior, true));
}

}  // namespace scenes

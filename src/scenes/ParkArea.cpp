#include "scenes/ParkArea.hpp"

#include <memory>

#include "hud/FixedDistance.hpp"
#include "platform/animation/AnimationClip.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/MeshShapes.hpp"
#include "traffic/GPSSystem.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
namespace meshes = engine::meshes;

constexpr Color kFrame{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kInside{0.2f, 0.85f, 0.35f, 1.0f};
constexpr Color kMapMarker{0.2f, 0.6f, 1.0f, 1.0f};
constexpr float kLine = 0.15f;
// The ground's top stands this far above the road, so that a ray down meets it first.
constexpr float kGroundLift = 0.005f;
// The glow and the frame stand over the lot's flat ground and its bay lines (3 cm above the road at
// most), which would hide them.
constexpr float kGlowLift = 0.035f;
constexpr float kFrameLift = 0.04f;
constexpr float kGroundDepth = 0.1f;
// The surface under the box is looked for from this far above it, metres.
constexpr float kSurfaceSearch = 20.0f;
// Metres from the minimap's middle beyond which the marker waits at its edge.
constexpr float kMapReach = 40.0f;

void part(GameObject& parent, std::string name, Vec3 at, Vec3 size, Color color) {
    GameObject& object = GameObject::create(std::move(name));
    object.transform().setParent(&parent.transform(), false);
    object.transform().setLocalPosition(at);
    object.addComponent<engine::MeshRenderer>(meshes::box(size), color).castShadows = false;
}

// The glow across the box's floor: folded flat while the car is not wholly inside.
std::shared_ptr<const engine::AnimationClip> glow(const char* name, float width) {
    auto clip = std::make_shared<engine::AnimationClip>(name);
    clip->addTrack(
        engine::Vec2Track{"Glow", engine::Vec2Property::Scale, {{{0.0f, engine::Vec2{width, 1.0f}}}}});
    return clip;
}

std::shared_ptr<const engine::AnimatorController> activeController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("ParkArea");
        c->addBool("Active");
        c->addState("Idle", glow("Idle", 0.0f), true);
        c->addState("Active", glow("Active", 1.0f), true);
        c->addTransition("Idle", "Active", {{"Active", true}});
        c->addTransition("Active", "Idle", {{"Active", false}});
        return c;
    }();
    return controller;
}

// The box lies on whatever surface is there, road or pavement.
Vec3 onSurface(Vec3 at) {
    const auto hit = engine::physics().raycast(at + Vec3::up() * kSurfaceSearch, Vec3::down());
    return hit ? Vec3{at.x, hit->point.y, at.z} : at;
}

}  // namespace

GameObject& buildParkTemplate(const game::ParkTemplate& place) {
    GameObject& root = GameObject::create("ParkTemplate");
    root.setActive(false);
    root.transform().setPosition(onSurface(place.position));
    root.transform().setEulerAngles({0.0f, place.yAngle, 0.0f});
    GameObject& area = GameObject::create("PARK_AREA");
    area.transform().setParent(&root.transform(), false);
    const float w = place.width;
    const float l = place.length;
    GameObject& ground = GameObject::create("Ground");
    ground.setTag("park");
    ground.transform().setParent(&area.transform(), false);
    auto& collider = ground.addComponent<engine::BoxCollider>();
    collider.setSize({w, kGroundDepth, l});
    collider.setCenter({0.0f, kGroundLift - kGroundDepth * 0.5f, 0.0f});
    const float y = kFrameLift;
    part(area, "FrameLeft", {-w * 0.5f, y, 0.0f}, {kLine, 0.02f, l}, kFrame);
    part(area, "FrameRight", {w * 0.5f, y, 0.0f}, {kLine, 0.02f, l}, kFrame);
    part(area, "FrameFront", {0.0f, y, l * 0.5f}, {w, 0.02f, kLine}, kFrame);
    part(area, "FrameBack", {0.0f, y, -l * 0.5f}, {w, 0.02f, kLine}, kFrame);
    GameObject& glowing = GameObject::create("Glow");
    glowing.transform().setParent(&area.transform(), false);
    glowing.transform().setLocalPosition({0.0f, kGlowLift, 0.0f});
    glowing.transform().setLocalScale({0.0f, 1.0f, 1.0f});
    glowing.addComponent<engine::MeshRenderer>(meshes::quad({w - 2.0f * kLine, l - 2.0f * kLine}), kInside)
        .castShadows = false;
    GameObject& marker = GameObject::create("MapMarker");
    marker.setLayer(game::GPSSystem::kMarkerLayer);
    marker.transform().setParent(&area.transform(), false);
    marker.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
    marker.addComponent<engine::MeshRenderer>(meshes::disc(3.0f), kMapMarker).castShadows = false;
    auto& keeper = area.addComponent<game::FixedDistance>();
    keeper.maxDistance = kMapReach;
    keeper._this = marker.transform();
    area.addComponent<engine::Animator>(activeController());
    return root;
}

}  // namespace scenes

#include "scenes/Minimap.hpp"

#include <string>
#include <vector>

#include "hud/CameraOnRect.hpp"
#include "hud/MinimapBarManager.hpp"
#include "localisation/LanguageTextUIHelper.hpp"
#include "platform/math/Quaternion.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "scenes/GameSprites.hpp"
#include "scenes/Palette.hpp"
#include "scenes/UiBuilder.hpp"
#include "traffic/GPSSystem.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec3;
using namespace palette;

constexpr std::uint32_t kMarkerLayerBit = 1u << game::GPSSystem::kMarkerLayer;
constexpr std::uint32_t kUnmappedLayerBit = 1u << game::GPSSystem::kUnmappedLayer;
// Metres from the middle of the map to its top edge, and the height the map is seen from.
constexpr float kMapHalfSize = 45.0f;
constexpr float kMapHeight = 100.0f;
constexpr float kFrameSize = 300.0f;
constexpr float kFrameBorder = 8.0f;
constexpr float kBarHeight = 34.0f;
constexpr float kBarGap = 11.0f;

// A flat arrow in its object's xy plane, tip along +y, facing +z: the marker's rotation lays it on the
// ground, facing up, its tip the car's way.
engine::MeshPtr arrow(float length) {
    const float w = length * 0.4f;
    std::vector<Vec3> positions{
        {0, length * 0.6f, 0}, {-w, -length * 0.4f, 0}, {0, -length * 0.2f, 0}, {w, -length * 0.4f, 0}};
    std::vector<Vec3> normals(positions.size(), Vec3::forward());
    return std::make_shared<engine::Mesh>(std::move(positions), std::move(normals),
                                          std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
}

void markerPart(Transform& marker, std::string name, float length, Color color, float lift) {
    GameObject& part = GameObject::create(std::move(name));
    part.setLayer(game::GPSSystem::kMarkerLayer);
    part.transform().setParent(&marker, false);
    part.transform().setLocalPosition({0, 0, lift});
    part.addComponent<engine::MeshRenderer>(arrow(length), color).castShadows = false;
}

// A coloured arrow on a white one a little larger, so it shows on any ground.
GameObject& marker(std::string name, float length, Color color) {
    GameObject& object = GameObject::create(std::move(name));
    object.setLayer(game::GPSSystem::kMarkerLayer);
    markerPart(object.transform(), "Rim", length * 1.3f, Color::white(), 0.0f);
    markerPart(object.transform(), "Arrow", length, color, 0.05f);
    return object;
}

// Straight down from above the marker, the car's heading up on the map: a fixed pose in the marker's
// frame, which the marker's own turn carries round.
engine::Camera& mapCamera(Transform& marker, std::string name, std::uint32_t layers, float depth) {
    GameObject& object = GameObject::create(std::move(name));
    object.transform().setParent(&marker, false);
    const Quat markerAtHeadingZero = Quat::euler(-90.0f, 180.0f, 0.0f).inverse();
    object.transform().setLocalPosition(markerAtHeadingZero * Vec3{0, kMapHeight, 0});
    object.transform().setLocalRotation(markerAtHeadingZero * Quat::euler(90.0f, 0.0f, 0.0f));
    auto& camera = object.addComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = kMapHalfSize;
    camera.nearClip = 1.0f;
    camera.farClip = kMapHeight * 2.0f;
    camera.cullingMask = layers;
    camera.depth = depth;
    return camera;
}

// The world from above, then the marker over whatever covers the ground there (the car itself).
std::vector<engine::Ref<engine::Camera>> buildMarker(game::GPSSystem& gps) {
    GameObject& location = marker("gpsLocation", 11.0f, kRoadCheer);
    gps.gpsLocation = location.transform();
    GameObject& template_ = marker("aiMarker", 6.0f, kNeutral);
    template_.setActive(false);
    gps.aiMarker = template_;
    engine::Camera& world =
        mapCamera(location.transform(), "MinimapCamera", ~(kMarkerLayerBit | kUnmappedLayerBit), 10.0f);
    world.clearColor = {0.12f, 0.14f, 0.16f, 1.0f};
    engine::Camera& markers = mapCamera(location.transform(), "MinimapMarkerCamera", kMarkerLayerBit, 11.0f);
    markers.clearMode = engine::ClearMode::DepthOnly;
    return {world, markers};
}

// The interface is drawn after the map, so the frame is four edges around the view, not a panel under it.
void rim(Transform& frame) {
    const float b = kFrameBorder;
    const ui::Place edges[] = {
        {{0, 1}, {1, 1}, {0, 0}, {0, b}, {0.5f, 1}},
        {{0, 0}, {1, 0}, {0, 0}, {0, b}, {0.5f, 0}},
        {{0, 0}, {0, 1}, {0, 0}, {b, 0}, {0, 0.5f}},
        {{1, 0}, {1, 1}, {0, 0}, {b, 0}, {1, 0.5f}},
    };
    for (const ui::Place& edge : edges)
        ui::image(frame, "Edge", edge, kOverlayButton).setRaycastTarget(false);
}

// One bar under the map: its track, the fill over it and its name on that. The column stacks the track.
game::ImageBar bar(Transform& parent, std::string name, const char* key, Color color) {
    engine::Image& track = ui::image(
        parent, name + "Track", ui::Place::at({0.5f, 1}, {0, 0}, {kFrameSize, kBarHeight}), kOverlayButton);
    track.setSprite(GameSprites::roundedPanel());
    track.setRaycastTarget(false);
    engine::Image& fill = ui::image(track.transform(), std::move(name), ui::Place::fill(), color);
    fill.setSprite(GameSprites::roundedPanel());
    fill.setFillMethod(engine::FillMethod::Horizontal);
    fill.setRaycastTarget(false);
    ui::label(fill.transform(), "Text", ui::Place::fill(), "", 22)
        .gameObject()
        .addComponent<game::LanguageTextUIHelper>(key, game::TextTransform::UpperCase);
    game::ImageBar shown;
    shown.bar = fill;
    shown.track = track;
    return shown;
}

// The bars' manager wakes with its bars in place, so that they record their full fill.
game::MinimapBarManager& buildBars(Transform& hud) {
    Transform& column =
        ui::rect(hud, "MinimapBars", ui::Place::at({1, 1}, {-190, -680}, {kFrameSize, 140})).transform();
    column.gameObject().setActive(false);
    // The bars a kind shows stand one under the other from the map down, with no gap for a hidden one.
    column.gameObject().addComponent<engine::LayoutGroup>().setSpacing(kBarGap);
    auto& bars = column.gameObject().addComponent<game::MinimapBarManager>();
    bars.time = bar(column, "timeBar", "TIME", kNeutral);
    bars.score = bar(column, "scoreBar", "SCORE", kBuy);
    bars.health = bar(column, "healthBar", "HEALTH", kPositive);
    column.gameObject().setActive(true);
    return bars;
}

}  // namespace

Minimap buildMinimap(Transform& hud) {
    GameObject& system = GameObject::create("GPSSystem");
    auto& gps = system.addComponent<game::GPSSystem>();
    Transform& frame =
        ui::rect(hud, "MinimapFrame", ui::Place::at({1, 1}, {-190, -400}, {kFrameSize, kFrameSize}))
            .transform();
    rim(frame);
    const float inset = -2.0f * kFrameBorder;
    engine::RectTransform& view =
        ui::rect(frame, "MinimapView", {{0, 0}, {1, 1}, {0, 0}, {inset, inset}, {0.5f, 0.5f}});
    auto& onRect = view.gameObject().addComponent<game::CameraOnRect>();
    onRect.frame = view;
    onRect.cameras = buildMarker(gps);
    return {gps, buildBars(hud)};
}

}  // namespace scenes

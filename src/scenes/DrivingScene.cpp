/*
 * Assembles the drive from the city layout: first the world with its roads and pooled traffic,
 * then, after a yield, the markers, the park points and the player's side. buildDriver makes the
 * HUD, panels, displays and cars and gathers them in a game manager that stays inactive until its
 * fields are set. The scene hands over its own objects through the setUp callback, so buildDriver
 * itself needs to know nothing of the city or the highway.
 */
#include "scenes/DrivingScene.hpp"

#include <optional>
#include <string>
#include <vector>

#include "garage/CarCatalog.hpp"
#include "levels/LevelManager.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/MeshShapes.hpp"
#include "platform/scene/GameObject.hpp"
#include "scenes/CityBuilder.hpp"
#include "scenes/DriveWorld.hpp"
#include "scenes/DrivingHud.hpp"
#include "scenes/HighwayBuilder.hpp"
#include "scenes/ParkArea.hpp"
#include "scenes/PlayerCars.hpp"
#include "scenes/ResultPanels.hpp"
#include "scenes/TaskDisplays.hpp"
#include "scenes/TrafficPool.hpp"
#include "traffic/CityLayout.hpp"
#include "traffic/HighwayContent.hpp"
#include "traffic/WaypointSystem.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
namespace meshes = engine::meshes;

constexpr Color kCheckpoint{1.0f, 0.78f, 0.1f, 1.0f};
constexpr Color kFinish{0.2f, 0.85f, 0.35f, 1.0f};
constexpr float kMarkerPillar = 8.0f;

// The running kind drives the two-way road: the two-way free ride, or a highway task set that way.
bool twoWayRoad() {
    // Without a level manager or a chosen level the answer is false, so the scene can be built
    // before any choice is made.
    const game::LevelManager* levels = game::LevelManager::instance.get();
    if (!levels || !levels->activeLevel) return false;
    const game::Level& level = *levels->activeLevel;
    // The highway task's direction setting counts only while that task is the active mode; in the
    // level's other modes it is ignored.
    return level.getActiveMode() == game::LevelType::FreeTwoWay ||
           (level.getActiveMode() == game::LevelType::Highway &&
            level.highway.directions == game::HighwayDirections::DoubleDirection);
}

// The chosen level when the player drives its park task.
const game::Level* parkLevel() {
    const game::LevelManager* levels = game::LevelManager::instance.get();
    const game::Level* level = levels ? levels->activeLevel.get() : nullptr;
    // Null stands for three cases: no manager, no chosen level, or a level being driven in another
    // mode.
    return level && level->getActiveMode() == game::LevelType::Park ? level : nullptr;
}

// A ring on the ground as wide as a car counts as there, and a pillar rising from it to be seen from
// afar; hidden until a task puts it somewhere.
GameObject& marker(std::string name, Color color, float reach) {
    GameObject& object = GameObject::create(std::move(name));
    auto& ring = GameObject::create("Ring");
    ring.transform().setParent(&object.transform(), false);
    // Lifted slightly so that the flat disc doesn't share its depth with the ground.
    ring.transform().setLocalPosition({0.0f, 0.03f, 0.0f});
    ring.addComponent<engine::MeshRenderer>(meshes::disc(reach), color).castShadows = false;
    auto& pillar = GameObject::create("Pillar");
    pillar.transform().setParent(&object.transform(), false);
    // Raised by half its height, 4 for a pillar of 8, so that its foot rests on the ground.
    pillar.transform().setLocalPosition({0.0f, kMarkerPillar * 0.5f, 0.0f});
    pillar.addComponent<engine::MeshRenderer>(meshes::cylinder(0.35f, kMarkerPillar), color).castShadows =
        false;
    object.setActive(false);
    return object;
}

std::vector<engine::Ref<engine::Transform>> parkPoints(const game::CityLayout& layout) {
    GameObject& holder = GameObject::create("AIParkPoints");
    std::vector<engine::Ref<engine::Transform>> points;
    for (const game::CityLayout::Pose& pose : layout.aiParkPoints()) {
        // The number is taken before the point is added, so names start at AIParkPoint1 and point
        // n sits at index n - 1.
        GameObject& point = GameObject::create("AIParkPoint" + std::to_string(points.size() + 1));
        point.transform().setParent(&holder.transform(), false);
        point.transform().setPosition(pose.position);
        point.transform().setEulerAngles({0.0f, pose.heading, 0.0f});
        points.emplace_back(point.transform());
    }
    return points;
}

}  // namespace

game::GameManager* buildDriver(Vec3 parking, float heading,
                               const std::function<void(game::GameManager&)>& setUp) {
    const game::CarCatalog catalog = game::CarCatalog::load();
    catalog.installFirstCarIdSource();
    const game::CarContent* driven = drivenCarContent(catalog);
    // Tested before any object is created, so a failure leaves no partly built HUD or cars, and
    // setUp is not called.
    if (!driven) {
        engine::log::error("Scene: no usable car in content/garage and content/cars");
        return nullptr;
    }
    // The dials are sized for the car the manager will drive.
    const DrivingHudParts hud = buildDrivingHud(*driven);
    ResultPanels panels = buildResultPanels(hud.hud);
    const TaskDisplays displays = buildTaskDisplays(hud.hud.gamePlayPanel->transform());
    std::vector<game::Car> cars = buildPlayerCars(catalog, parking, heading);
    GameObject& object = GameObject::create("GameManager");
    // The component must not wake before the cars, panels and markers it works with are assigned,
    // so the object is activated last, after setUp has run.
    object.setActive(false);
    auto& manager = object.addComponent<game::GameManager>();
    manager.PlayerCars = std::move(cars);
    manager.levelCompleted = std::move(panels.levelCompleted);
    manager.levelFailed = std::move(panels.levelFailed);
    manager.driftScoreText = displays.driftScoreText;
    manager.timeImage = displays.timeImage;
    // Outside a park task no template is built and the field keeps its default.
    if (const game::Level* park = parkLevel())
        manager.parkTemplate = buildParkTemplate(park->park.parkTemplate);
    // The default argument is an empty function, and calling one of those throws.
    if (setUp) setUp(manager);
    object.setActive(true);
    return &manager;
}

engine::SceneBuild buildDrivingScene(engine::Scene&) {
    std::vector<std::string> errors;
    const std::optional<game::CityLayout> layout = game::CityLayout::load(errors);
    if (!layout) {
        engine::log::error("Scene: the city cannot be built without its layout");
        co_return;
    }
    GameObject::create("WaypointSystem").addComponent<game::WaypointSystem>();
    buildCity(*layout);
    buildSun();
    // The layout, the road and the traffic are locals of this coroutine, so they stay alive across
    // the yield until the manager is set up.
    game::HighwayMap road = buildHighway(game::loadHighwayContent().highway);
    showHighwayDirections(road, twoWayRoad());
    // Twice the densest traffic the level panel asks for, as headroom.
    std::vector<engine::Ref<GameObject>> traffic = buildTrafficPool(100);
    co_yield 0.5f;
    GameObject& checkPoint = marker("CheckPoint", kCheckpoint, game::GameManager::kMarkerReach);
    GameObject& finishPoint = marker("FinishPoint", kFinish, game::GameManager::kMarkerReach);
    std::vector<engine::Ref<engine::Transform>> points = parkPoints(*layout);
    GameObject& gpsPivot = GameObject::create("GPSPivot");
    gpsPivot.transform().setPosition(layout->gpsPivot());
    // The lambda captures by reference and moves the road, the traffic and the points out. That
    // works because buildDriver calls it at most once and before it returns; a stored copy run
    // later would find emptied or dead locals.
    buildDriver(layout->start().position, layout->start().heading, [&](game::GameManager& manager) {
        manager.highwayMap = std::move(road);
        manager.aiCarPool = std::move(traffic);
        manager.checkPoint = checkPoint;
        manager.finishPoint = finishPoint;
        manager.aiParkPoints = std::move(points);
        manager.gpsPivot = gpsPivot.transform();
    });
}

}  // namespace scenes

#include "scenes/DrivingScene.hpp"

#include <optional>
#include <string>
#include <vector>

#include "platform/log/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "scenes/CityBuilder.hpp"
#include "scenes/DriveWorld.hpp"
#include "scenes/TestDriveScene.hpp"
#include "scenes/TrafficPool.hpp"
#include "traffic/CityLayout.hpp"
#include "traffic/WaypointSystem.hpp"

namespace scenes {

engine::SceneBuild buildDrivingScene(engine::Scene&) {
    std::vector<std::string> errors;
    const std::optional<game::CityLayout> layout = game::CityLayout::load(errors);
    if (!layout) {
        engine::log::error("Scene: the city cannot be built without its layout");
        co_return;
    }
    engine::GameObject::create("WaypointSystem").addComponent<game::WaypointSystem>();
    buildCity(*layout);
    buildSun();
    // Twice the densest traffic the level panel asks for, as headroom.
    buildTrafficPool(100);
    co_yield 0.5f;
    buildChosenCar(layout->start().position, "Scene", layout->start().heading);
}

}  // namespace scenes

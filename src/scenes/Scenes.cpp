#include "scenes/Scenes.hpp"

#include "platform/engine/Engine.hpp"
#include "scenes/DemoScene.hpp"
#include "scenes/DrivingScene.hpp"
#include "scenes/GarageScene.hpp"
#include "scenes/HighwayScene.hpp"
#include "scenes/StartupScene.hpp"
#include "scenes/TestDriveScene.hpp"

namespace scenes {

void registerScenes(engine::Engine& engine, const std::string& firstScene) {
    engine.registerScene(kStartupScene,
                         [firstScene](engine::Scene& scene) { return buildStartupScene(scene, firstScene); });
    engine.registerScene("Demo", buildDemoScene);
    engine.registerScene("TestDrive", buildTestDriveScene);
    engine.registerScene("Scene", buildDrivingScene);
    engine.registerScene("Garage", buildGarageScene);
    engine.registerScene("Highway", [](engine::Scene& scene) { return buildHighwayScene(scene, false); });
    engine.registerScene("HighwayTwoWay",
                         [](engine::Scene& scene) { return buildHighwayScene(scene, true); });
}

}  // namespace scenes

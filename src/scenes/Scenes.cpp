/*
 * Ties each scene's name to the function that builds it.
 */
#include "scenes/Scenes.hpp"

#include "platform/engine/Engine.hpp"
#include "scenes/DemoScene.hpp"
#include "scenes/DrivingScene.hpp"
#include "scenes/GarageScene.hpp"
#include "scenes/StartupScene.hpp"

namespace scenes {

void registerScenes(engine::Engine& engine, const std::string& firstScene) {
    // The lambda keeps its own copy of the name, since the builder runs after this call and its
    // reference parameter have ended.
    engine.registerScene(kStartupScene,
                         [firstScene](engine::Scene& scene) { return buildStartupScene(scene, firstScene); });
    engine.registerScene("Demo", buildDemoScene);
    engine.registerScene("Scene", buildDrivingScene);
    engine.registerScene("Garage", buildGarageScene);
}

}  // namespace scenes

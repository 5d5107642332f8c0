#include "scenes/Scenes.hpp"

#include "platform/engine/Engine.hpp"
#include "scenes/DemoScene.hpp"

namespace scenes {

void registerScenes(engine::Engine& engine) { engine.registerScene("Demo", buildDemoScene); }

}  // namespace scenes

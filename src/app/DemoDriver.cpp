/*
 * Registers a listener that, after a scene loads, adds an autopilot object if a demo drive is
 * running, a game manager exists and no autopilot is present.
 */
#include "app/DemoDriver.hpp"

#include <string>

#include "autopilot/Autopilot.hpp"
#include "menus/DemoDrive.hpp"
#include "modes/GameManager.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/GameObject.hpp"

namespace app {

void autopilotForDemoDrives(engine::Engine& engine) {
    // Captures nothing, so the listener holds no reference to the engine.
    engine.addSceneLoadedListener([](const std::string&) {
        // With --autopilot every drive has one already.
        if (!game::DemoDrive::running() || !game::GameManager::instance ||
            engine::GameObject::findObjectOfType<game::Autopilot>())
            return;
        engine::GameObject::create("Autopilot").addComponent<game::Autopilot>();
        engine::log::info("Demo drive: the autopilot takes the wheel");
    });
}

}  // namespace app

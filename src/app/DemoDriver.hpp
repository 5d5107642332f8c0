#pragma once

namespace engine {
class Engine;
}

namespace app {

// Seats the game's own driver in the driving scene of every demo drive of the main menu.
void autopilotForDemoDrives(engine::Engine& engine);

}  // namespace app

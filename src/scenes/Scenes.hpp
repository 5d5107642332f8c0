#pragma once

namespace engine {
class Engine;
}

namespace scenes {

// The scene opened when the command line names none.
inline constexpr const char* kFirstScene = "Demo";

// Registers the builder of every scene of the game with the engine.
void registerScenes(engine::Engine& engine);

}  // namespace scenes

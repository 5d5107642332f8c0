#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace scenes {

// The first real scene when the command line names none.
inline constexpr const char* kFirstScene = "Garage";

// Registers the builder of every scene of the game with the engine; the start-up scene goes on to
// firstScene.
void registerScenes(engine::Engine& engine, const std::string& firstScene);

}  // namespace scenes

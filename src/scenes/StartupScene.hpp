#pragma once

#include <string>

#include "platform/scene/SceneBuild.hpp"

namespace scenes {

// The scene every run starts in. It makes the managers that live for the whole game (scene loading,
// sound, languages), which survive every scene change, and then loads the first real scene.
inline constexpr const char* kStartupScene = "Startup";

engine::SceneBuild buildStartupScene(engine::Scene& scene, std::string firstScene);

}  // namespace scenes

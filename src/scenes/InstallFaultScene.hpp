#pragma once

#include <string>
#include <vector>

#include "platform/scene/SceneBuild.hpp"

namespace scenes {

// Shown instead of the game when its resources lack what every screen needs: the reasons in plain
// English (there are no texts to look them up in) and a way out, the Quit button or Escape.
inline constexpr const char* kInstallFaultScene = "InstallFault";

engine::SceneBuild buildInstallFaultScene(engine::Scene& scene, std::vector<std::string> problems);

}  // namespace scenes

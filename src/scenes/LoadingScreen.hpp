#pragma once

#include <string>

namespace game {
class LoadingManager;
}

namespace scenes {

// The scene loader with its loading screen: a dark full-screen canvas with a spinning ring, the progress
// bar and the percentage. The screen is a child of the manager, so it survives scene loads with it.
game::LoadingManager& buildLoadingManager(std::string startScene);

}  // namespace scenes

#pragma once

#include "levels/LevelPanel.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/Button.hpp"

namespace scenes {

struct LevelPanelScreen {
    game::LevelPanel& panel;
    engine::Button& closeButton;
};

// The level selection for a 1920x1080 canvas: the active level's four task cards, the free rides with
// the traffic density and the earning switch. Built hidden; the menu that shows it binds the close
// button.
LevelPanelScreen buildLevelPanel(engine::Transform& canvas);

}  // namespace scenes

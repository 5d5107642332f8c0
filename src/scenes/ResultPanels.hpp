#pragma once

#include "hud/GamePlayUIController.hpp"
#include "hud/LevelCompleted.hpp"
#include "hud/LevelFailed.hpp"
#include "hud/RebirthPanel.hpp"
#include "platform/scene/Transform.hpp"

namespace scenes {

// What ends or extends a drive, over the driving HUD: the success and failure panels (records the game
// manager holds) and the continuation offer.
struct ResultPanels {
    game::LevelCompleted levelCompleted;
    game::LevelFailed levelFailed;
    game::RebirthPanel& rebirthPanel;
};

// On their own canvas above the HUD and the pause menu, hidden; the panels' restart and home buttons are
// the HUD's.
ResultPanels buildResultPanels(game::GamePlayUIController& hud);

// The garage's success panel for a whole level, on its own canvas above the menus, hidden, without
// buttons.
game::LevelCompleted buildLevelResultPanel();

}  // namespace scenes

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

// The success panel on `canvas`, hidden, with the kinds' icons; with restart and home buttons bound to
// the HUD when one is given (the garage's has none).
game::LevelCompleted buildLevelCompletedPanel(engine::Transform& canvas, const char* headingKey,
                                              game::GamePlayUIController* hud);

}  // namespace scenes

#pragma once

#include "platform/scene/Component.hpp"

namespace game {

// The main menu's button operations.
class MenuUIEvents : public engine::Component {
  public:
    static constexpr int kFreeCashAmount = 2000;

    void PlayGame();
    // Asks before quitting.
    void QuitApp();
    // A gift of money; says so when the save cannot take it.
    void FreeCash();
};

}  // namespace game

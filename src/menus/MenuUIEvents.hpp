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
    // Pays after a rewarded video watched to the end; without a video ready, says so.
    void FreeCash();
};

}  // namespace game

#pragma once

#include <functional>

#include "platform/scene/Component.hpp"

namespace game {

// The main menu's attract mode: once nobody has touched the menu for a while, a silent demo drive
// shows the game (the city and the highway in turn) until any input brings the menu back. It sits on
// the main menu's buttons, so it only counts while they are shown, and never while a dialog, the level
// result or the loading screen is up.
class AttractMode : public engine::Component {
  public:
    // Long enough that a player reading the menu, or thinking over a purchase, is never cut short.
    static constexpr float kIdleSeconds = 30.0f;

    // Puts the demo's caption into its driving scene (the scene builders own the look).
    std::function<void()> showOverlay;

    void onEnable() override;
    void update() override;

    // Real seconds without input on the shown menu.
    float idleSeconds() const { return idle_; }

  private:
    float idle_ = 0.0f;
};

}  // namespace game

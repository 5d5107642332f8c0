#pragma once

#include <string>

#include "garage/GarageMenu.hpp"
#include "hud/LevelCompleted.hpp"
#include "platform/ui/Text.hpp"

namespace game {

// The garage menu's HUD: the money display, the level result when the garage opens, and the background,
// panels and buttons the garage switches (GarageMenu). One per garage scene; none while driving.
class MenuUI : public GarageMenu {
  public:
    static inline engine::Ref<MenuUI> instance;

    engine::Ref<engine::GameObject> moneyPanel;
    engine::Ref<engine::Text> moneyText;
    // Shows the level's result when the garage opens after its four tasks, and pays it.
    LevelCompleted levelCompleted;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void references(engine::ReferenceVisitor& visit) override {
        GarageMenu::references(visit);
        visit(moneyPanel, moneyText);
        levelCompleted.references(visit);
    }

    void UpdateUI();

  private:
    void showLevelResult();
};

// The money as the display writes it, e.g. "6,000$".
std::string moneyDisplayText(int money);

}  // namespace game

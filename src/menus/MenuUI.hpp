#pragma once

#include <functional>
#include <string>

#include "garage/GarageMenu.hpp"
#include "platform/ui/Text.hpp"

namespace game {

// The garage menu's HUD: the money display, the level result when the garage opens, and the background,
// panels and buttons the garage switches (GarageMenu). One per garage scene; none while driving.
class MenuUI : public GarageMenu {
  public:
    // Shows a level's result: the mode text, the reward and what to run once the result is paid.
    using LevelResult =
        std::function<void(const std::string& mode, int reward, std::function<void()> completed)>;

    static inline engine::Ref<MenuUI> instance;

    engine::Ref<engine::GameObject> moneyPanel;
    engine::Ref<engine::Text> moneyText;
    // The level-completed panel: it starts its result routine through this (set by the scene).
    LevelResult levelCompleted;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void references(engine::ReferenceVisitor& visit) override {
        GarageMenu::references(visit);
        visit(moneyPanel, moneyText);
    }

    void UpdateUI();

  private:
    void showLevelResult();
};

// The money as the display writes it, e.g. "6,000$".
std::string moneyDisplayText(int money);

}  // namespace game

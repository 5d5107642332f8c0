#pragma once

#include <functional>
#include <string>

#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Sprite.hpp"
#include "platform/ui/Text.hpp"

namespace game {

// The garage menu's HUD: the money display, the background and the panels and buttons the garage
// switches. One per garage scene; none while driving.
class MenuUI : public engine::Component {
  public:
    // Shows a level's result: the mode text, the reward and what to run once the result is paid.
    using LevelResult =
        std::function<void(const std::string& mode, int reward, std::function<void()> completed)>;

    static inline engine::Ref<MenuUI> instance;

    engine::Ref<engine::GameObject> garage;
    engine::Ref<engine::GameObject> mainMenu;
    engine::Ref<engine::GameObject> carFeaturesPanel;
    engine::Ref<engine::GameObject> carChangePanel;
    engine::Ref<engine::GameObject> modificationListScrollView;
    engine::Ref<engine::Image> canvasBackground;
    engine::Ref<engine::Button> buyCarButton;
    engine::Ref<engine::Button> modificationButton;
    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::Button> useCarButton;
    engine::Ref<engine::Button> shareButton;
    engine::SpriteHandle RedButton;
    engine::SpriteHandle BlueButton;
    engine::Ref<engine::GameObject> modificationPanel;
    engine::Ref<engine::GameObject> moneyPanel;
    engine::Ref<engine::Text> moneyText;
    // The level-completed panel: it starts its result routine through this (set by the scene).
    LevelResult levelCompleted;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void references(engine::ReferenceVisitor& visit) override {
        visit(garage, mainMenu, carFeaturesPanel, carChangePanel, modificationListScrollView,
              canvasBackground, buyCarButton, modificationButton, backButton, useCarButton, shareButton,
              modificationPanel, moneyPanel, moneyText);
    }

    void UpdateUI();
    // Keeps the background's colour and takes alpha, clamped to 0..1.
    void setTransparancy(float alpha);
    // The back button carries exactly one action: this one replaces whatever it had. Logs without a HUD.
    static void bindBack(std::function<void()> action);
    // Moves the stat bars to this anchored height.
    void placeCarFeatures(float y);

  private:
    void showLevelResult();
};

// Shows or hides a panel the scene may have left out.
void setShown(const engine::Ref<engine::GameObject>& object, bool shown);
void setShown(const engine::Ref<engine::Button>& button, bool shown);

// The money as the display writes it, e.g. "6,000$".
std::string moneyDisplayText(int money);

}  // namespace game

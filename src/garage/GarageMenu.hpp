#pragma once

#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Sprite.hpp"
#include "platform/ui/Text.hpp"

namespace game {

// The garage's part of the menu HUD: the panels and buttons that the showroom and the modification menu
// show, hide and rewire, the pictures they put on list entries and the background behind them. The menu
// HUD (MenuUI) is one; the garage reaches it through this.
class GarageMenu : public engine::Component {
  public:
    static inline engine::Ref<GarageMenu> instance;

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
    // The name of the car on show; the garage binds it to the car's name key.
    engine::Ref<engine::Text> carNameText;
    engine::SpriteHandle RedButton;
    engine::SpriteHandle BlueButton;
    engine::Ref<engine::GameObject> modificationPanel;
    // What else viewing the car hides besides the stat bars and the paging controls (the money), and
    // what it shows besides the share button.
    std::vector<engine::Ref<engine::GameObject>> hiddenWhileViewing;
    std::vector<engine::Ref<engine::GameObject>> shownWhileViewing;

    void awake() override;
    void onDestroy() override;
    void references(engine::ReferenceVisitor& visit) override {
        visit(garage, mainMenu, carFeaturesPanel, carChangePanel, modificationListScrollView,
              canvasBackground, buyCarButton, modificationButton, backButton, useCarButton, shareButton,
              modificationPanel);
        for (engine::Ref<engine::GameObject>& object : hiddenWhileViewing)
            visit(object);
        for (engine::Ref<engine::GameObject>& object : shownWhileViewing)
            visit(object);
    }

    // Keeps the background's colour and takes alpha, clamped to 0..1.
    void setTransparancy(float alpha);
    // Moves the stat bars to this anchored height.
    void placeCarFeatures(float y);
};

// Shows or hides a panel the scene may have left out.
void setShown(const engine::Ref<engine::GameObject>& object, bool shown);
void setShown(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown);
void setShown(const engine::Ref<engine::Button>& button, bool shown);

}  // namespace game

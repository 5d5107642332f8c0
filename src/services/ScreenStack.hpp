#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.hpp"

namespace game {

// The screens of the menu, one above the other. The main menu is the bottom and always stays; every screen
// above it was opened from the one below and leaves for it again. The back button, Escape and a
// controller's Back go back one screen. One per menu scene.
class ScreenStack : public engine::Component {
  public:
    struct Screen {
        std::string name;
        // Switches from the screen below to this one.
        std::function<void()> open;
        // Switches back to the screen below, which is on top again when this runs.
        std::function<void()> close;
    };

    static inline engine::Ref<ScreenStack> instance;

    void awake() override;
    void onDestroy() override;
    void update() override;

    // Opens a screen above the top one. A screen of the same name on top is opened again in its place.
    void push(Screen screen);
    // Back one screen; at the main menu nothing happens.
    void pop();
    void popToMainMenu();
    // The way the top screen leaves from now on.
    void setTopClose(std::function<void()> close);

    // The top screen's name, empty at the main menu.
    std::string_view top() const;
    std::size_t depth() const { return screens_.size(); }

  private:
    std::vector<Screen> screens_;
};

// The menu's screen stack; logs for the caller when the scene has none.
ScreenStack* screens(std::string_view caller);

}  // namespace game

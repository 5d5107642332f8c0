#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

namespace game {

// The game's one modal dialog: a title, a text and up to two buttons, each with its own callback.
// One per process; its object survives scene loads.
class DialogPanel : public engine::Component {
  public:
    using PositiveButtonEvent = std::function<void()>;
    using NegativeButtonEvent = std::function<void()>;

    static inline engine::Ref<DialogPanel> instance;

    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::Text> uiTextTitle;
    engine::Ref<engine::Text> uiTextDescription;
    engine::Ref<engine::Button> uiButtonPositive;
    engine::Ref<engine::Button> uiButtonNegative;

    void awake() override;
    void onDestroy() override;
    void references(engine::ReferenceVisitor& visit) override {
        visit(canvas, uiTextTitle, uiTextDescription, uiButtonPositive, uiButtonNegative);
    }

    // Returns at once; the answer comes through a callback. A button without a callback is hidden.
    void Show(const std::string& title, const std::string& description, const std::string& positiveButtonName,
              const std::string& negativeButtonName, PositiveButtonEvent positiveButtonEvent,
              NegativeButtonEvent negativeButtonEvent);

    // The same with texts by language key: the title and both captions upper case, the title followed
    // by "!" when `exclaim`, the text as written. An empty key gives an empty text. Logs and shows
    // nothing without a dialog or the language manager.
    struct Keys {
        std::string_view title;
        bool exclaim = false;
        std::string_view description;
        std::string_view positive;
        std::string_view negative;
    };
    static void Ask(const Keys& keys, PositiveButtonEvent positiveButtonEvent,
                    NegativeButtonEvent negativeButtonEvent);

    // Tells the player that a change could not be saved and so did not happen.
    static void TellSaveFailed();

  private:
    void bind(engine::Button* button, const std::string& caption, std::function<void()> event);
    void hide();
};

}  // namespace game

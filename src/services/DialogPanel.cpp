/*
 * Puts a question or message on screen and routes the pressed button back to the caller. A call by
 * language key first looks up the texts, then goes through the registered instance to the same
 * path as a call with finished texts. That path rebinds both buttons before the canvas is switched
 * on, so a question never appears with the previous one's answers. Pressing a button closes the
 * canvas and then runs its callback.
 */
#include "services/DialogPanel.hpp"

#include "localisation/LanguageManager.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Singleton.hpp"

namespace game {

void DialogPanel::awake() {
    engine::registerSingleton(instance, *this, true);
}

void DialogPanel::onDestroy() {
    // Only the registered panel clears the reference, so destroying a duplicate leaves the live
    // one reachable.
    if (instance.get() == this) instance.reset();
}

void DialogPanel::Show(const std::string& title, const std::string& description,
                       const std::string& positiveButtonName, const std::string& negativeButtonName,
                       PositiveButtonEvent positiveButtonEvent, NegativeButtonEvent negativeButtonEvent) {
    bind(uiButtonPositive.get(), positiveButtonName, std::move(positiveButtonEvent));
    bind(uiButtonNegative.get(), negativeButtonName, std::move(negativeButtonEvent));
    if (uiTextTitle) uiTextTitle->setText(title);
    if (uiTextDescription) uiTextDescription->setText(description);
    if (canvas)
        canvas->setActive(true);
    else
        engine::log::warning("DialogPanel: no canvas set, the dialog cannot show \"" + title + "\"");
}

void DialogPanel::Ask(const Keys& keys, PositiveButtonEvent positiveButtonEvent,
                      NegativeButtonEvent negativeButtonEvent) {
    LanguageManager* language = LanguageManager::instance();
    if (!instance || !language) {
        engine::log::warning("DialogPanel: no dialog or texts to ask \"" + std::string(keys.description) +
                             "\" with");
        return;
    }
    // An empty key skips the lookup, which lets a caller leave out a caption, as the save message
    // does for its second button.
    auto text = [language](std::string_view key, TextTransform transform) {
        return key.empty() ? std::string() : language->GetKeyValue(key, transform);
    };
    instance->Show(text(keys.title, TextTransform::UpperCase) + (keys.exclaim ? "!" : ""),
                   text(keys.description, TextTransform::Default),
                   text(keys.positive, TextTransform::UpperCase),
                   text(keys.negative, TextTransform::UpperCase), std::move(positiveButtonEvent),
                   std::move(negativeButtonEvent));
}

void DialogPanel::bind(engine::Button* button, const std::string& caption, std::function<void()> event) {
    if (!button) return;
    if (auto* label = button->gameObject().getComponentInChildren<engine::Text>(true))
        label->setText(caption);
    // Hidden before the callback is checked, so a button left visible by an earlier question
    // disappears when this one has no use for it.
    button->gameObject().setActive(false);
    if (!event) return;
    button->gameObject().setActive(true);
    // Without this, callbacks of earlier questions would run along with the new one.
    button->onClick.removeAllListeners();
    // Hidden first, so the callback may open the dialog again with new content.
    button->onClick.addListener([this, event = std::move(event)] {
        hide();
        event();
    });
}

void DialogPanel::hide() {
    if (canvas) canvas->setActive(false);
}

void DialogPanel::TellSaveFailed() {
    // Only the positive button, so the player can close the message.
    Ask({"WARNING", true, "SAVE_FAILED_MESSAGE", "OK", ""}, [] {}, {});
}

}  // namespace game

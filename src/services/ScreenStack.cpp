/*
 * Keeps the opened menu screens in a vector whose back is the visible one; an empty vector means
 * the main menu. Opening and closing are callbacks given by the caller, and the stack only decides
 * when they run. Both run after the vector has changed, so they already see the new top.
 */
#include "services/ScreenStack.hpp"

#include <string>
#include <utility>

#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Singleton.hpp"
#include "services/DialogPanel.hpp"

namespace game {
namespace {

bool dialogOpen() {
    const DialogPanel* dialog = DialogPanel::instance.get();
    return dialog && dialog->canvas && dialog->canvas->activeInHierarchy();
}

}  // namespace

void ScreenStack::awake() {
    engine::registerSingleton(instance, *this);
}

void ScreenStack::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void ScreenStack::update() {
    using engine::Input;
    using engine::Key;
    // An open question is answered with its own buttons.
    if ((Input::getKeyDown(Key::Escape) || Input::getKeyDown(Key::GamepadBack)) && !dialogOpen()) pop();
}

void ScreenStack::push(Screen screen) {
    // The replaced entry's close is not run, and the depth stays the same.
    if (!screens_.empty() && screens_.back().name == screen.name) screens_.pop_back();
    screens_.push_back(std::move(screen));
    if (screens_.back().open) screens_.back().open();
}

void ScreenStack::pop() {
    if (screens_.empty()) return;
    // Moved out before removal, so the callback outlives its entry and may itself push a screen.
    Screen leaving = std::move(screens_.back());
    screens_.pop_back();
    if (leaving.close) leaving.close();
}

void ScreenStack::popToMainMenu() {
    // Closes run one by one from the top down, so each screen hands over to the one directly below
    // it.
    while (!screens_.empty())
        pop();
}

void ScreenStack::setTopClose(std::function<void()> close) {
    if (!screens_.empty()) screens_.back().close = std::move(close);
}

std::string_view ScreenStack::top() const {
    return screens_.empty() ? std::string_view() : std::string_view(screens_.back().name);
}

// The result is null after the warning, so callers must check it.
ScreenStack* screens(std::string_view caller) {
    if (!ScreenStack::instance) engine::log::warning(std::string(caller) + ": no screen stack in the scene");
    return ScreenStack::instance.get();
}

}  // namespace game

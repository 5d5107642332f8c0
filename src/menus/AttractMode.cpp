/*
 * Counts the time without input on the menu and starts a demo drive when kIdleSeconds is reached.
 * Each update either clears the count, because of input in this frame or a busy menu, or adds the
 * frame's time to it.
 */
#include "menus/AttractMode.hpp"

#include "menus/DemoDrive.hpp"
#include "menus/MenuUI.hpp"
#include "platform/input/Input.hpp"
#include "platform/time/Time.hpp"
#include "services/DialogPanel.hpp"
#include "services/LoadingManager.hpp"

namespace game {
namespace {

bool shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

// Something on screen waits for the player, or the menu is on its way out.
bool menuBusy() {
    const DialogPanel* dialog = DialogPanel::instance.get();
    const LoadingManager* loader = LoadingManager::instance.get();
    const MenuUI* menu = MenuUI::instance.get();
    return DemoDrive::running() || (dialog && shown(dialog->canvas)) ||
           (loader && shown(loader->loadingCanvas)) || (menu && shown(menu->levelCompleted.panel));
}

}  // namespace

// Time counted before the menu was hidden must not carry over.
void AttractMode::onEnable() {
    idle_ = 0.0f;
}

void AttractMode::update() {
    if (engine::Input::lastUseFrame() == engine::Time::frameCount() || menuBusy()) {
        idle_ = 0.0f;
        return;
    }
    // Unscaled, so the count does not depend on the game clock's speed.
    idle_ += engine::Time::unscaledDeltaTime();
    if (idle_ < kIdleSeconds) return;
    // Cleared before the start, so if begin() declines, the next try comes after a full wait and
    // not in the next frame.
    idle_ = 0.0f;
    DemoDrive::begin(DemoDrive::nextKind(), showOverlay);
}

}  // namespace game

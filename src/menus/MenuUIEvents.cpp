/*
 * Passes the main menu's buttons on to the loading manager, the dialog panel and the saved
 * preferences.
 */
#include "menus/MenuUIEvents.hpp"

#include "core/PrefsManager.hpp"
#include "levels/LevelManager.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "services/DialogPanel.hpp"
#include "services/LoadingManager.hpp"

namespace game {

void MenuUIEvents::PlayGame() {
    if (LoadingManager::instance)
        LoadingManager::instance->LoadScene(LevelManager::kDrivingScene, true, true);
    else
        engine::log::warning("MenuUIEvents: no loading manager, cannot start a drive");
}

void MenuUIEvents::QuitApp() {
    // Quitting sits in the callback for YES, so nothing closes before the answer; the empty
    // callback lets NO simply return to the menu.
    DialogPanel::Ask(
        {"WARNING", true, "GAME_CLOSING_QUESTION", "YES", "NO"}, [] { engine::Engine::current().quit(); },
        [] {});
}

void MenuUIEvents::FreeCash() {
    if (!PrefsManager::addMoney(kFreeCashAmount)) DialogPanel::TellSaveFailed();
}

}  // namespace game

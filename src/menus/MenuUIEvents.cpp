#include "menus/MenuUIEvents.hpp"

#include "core/PrefsManager.hpp"
#include "levels/LevelManager.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/Adverts.hpp"
#include "platform/services/Services.hpp"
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
    DialogPanel::Ask(
        {"WARNING", true, "GAME_CLOSING_QUESTION", "YES", "NO"}, [] { engine::Engine::current().quit(); },
        [] {});
}

void MenuUIEvents::FreeCash() {
    engine::Adverts& adverts = engine::adverts();
    if (adverts.isRewardedVideoReady()) {
        adverts.showRewardedVideo([](bool earned) {
            if (earned) PrefsManager::setMoney(PrefsManager::money() + kFreeCashAmount);
        });
        return;
    }
    // Only the positive button, so the player can close the message.
    DialogPanel::Ask({"WARNING", true, "VIDEO_NOT_READY", "OK", ""}, [] {}, {});
}

}  // namespace game

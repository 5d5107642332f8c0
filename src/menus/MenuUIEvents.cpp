#include "menus/MenuUIEvents.hpp"

#include "core/PrefsManager.hpp"
#include "levels/LevelManager.hpp"
#include "localisation/LanguageManager.hpp"
#include "menus/DialogPanel.hpp"
#include "menus/LoadingManager.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/Adverts.hpp"
#include "platform/services/Services.hpp"

namespace game {
namespace {

// The dialog and the texts it shows; none (and a log line) when either is missing.
LanguageManager* dialogTexts() {
    LanguageManager* language = LanguageManager::instance();
    if (DialogPanel::instance && language) return language;
    engine::log::warning("MenuUIEvents: no dialog to ask with");
    return nullptr;
}

std::string warningTitle(LanguageManager& language) {
    return language.GetKeyValue("WARNING", TextTransform::UpperCase) + "!";
}

}  // namespace

void MenuUIEvents::PlayGame() {
    if (LoadingManager::instance)
        LoadingManager::instance->LoadScene(LevelManager::kDrivingScene, true, true);
    else
        engine::log::warning("MenuUIEvents: no loading manager, cannot start a drive");
}

void MenuUIEvents::QuitApp() {
    LanguageManager* language = dialogTexts();
    if (!language) return;
    DialogPanel::instance->Show(
        warningTitle(*language), language->GetKeyValue("GAME_CLOSING_QUESTION", TextTransform::Default),
        language->GetKeyValue("YES", TextTransform::UpperCase),
        language->GetKeyValue("NO", TextTransform::UpperCase), [] { engine::Engine::current().quit(); },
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
    LanguageManager* language = dialogTexts();
    if (!language) return;
    // Only the positive button, so the player can close the message.
    DialogPanel::instance->Show(warningTitle(*language),
                                language->GetKeyValue("VIDEO_NOT_READY", TextTransform::Default),
                                language->GetKeyValue("OK", TextTransform::UpperCase), "", [] {}, {});
}

}  // namespace game

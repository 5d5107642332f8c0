/*
 * Gives the task code the chosen level and localised texts, falling back to a default level or an
 * empty string when the manager behind them is absent.
 */
#include "modes/ModeSupport.hpp"

#include "levels/LevelManager.hpp"
#include "localisation/LanguageManager.hpp"

namespace game::modes {

const Level* chosenLevel() {
    const LevelManager* levels = LevelManager::instance.get();
    return levels ? levels->activeLevel.get() : nullptr;
}

const Level& activeLevel() {
    // Static, so the returned reference stays valid after the call.
    static const Level none;
    const Level* chosen = chosenLevel();
    return chosen ? *chosen : none;
}

std::string text(std::string_view key) {
    LanguageManager* language = LanguageManager::instance();
    return language ? language->GetKeyValue(key, TextTransform::Default) : std::string();
}

}  // namespace game::modes

/*
 * Keeps the garage's money display up to date and presents the result of a finished level. awake
 * claims the singleton, hooks UpdateUI to money and language changes and starts the result; start
 * then writes the first money text. onDestroy releases the singleton and both hooks.
 */
#include "menus/MenuUI.hpp"

#include "core/PrefsManager.hpp"
#include "levels/LevelManager.hpp"
#include "localisation/LanguageChangeManager.hpp"
#include "localisation/LanguageManager.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Singleton.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "services/DialogPanel.hpp"

namespace game {

// The number is grouped first and then put into the language's template as a text, so 6000 arrives
// there as "6,000". Empty without a language manager.
std::string moneyDisplayText(int money) {
    LanguageManager* language = LanguageManager::instance();
    if (!language) return {};
    return language->GetKeyValueWithFormat("MONEY_WITH_VALUE", TextTransform::Default,
                                           {formatNumber(static_cast<std::int64_t>(money), "#,##0")});
}

void MenuUI::awake() {
    // A second instance stops here, before it can replace the listeners of the first.
    if (!engine::registerSingleton(instance, *this)) return;
    GarageMenu::awake();
    // The listeners look the instance up when called instead of capturing `this`, so a call with
    // no menu alive does nothing.
    PrefsManager::setMoneyChangedListener([] {
        if (instance) instance->UpdateUI();
    });
    LanguageChangeManager::setMenuRefresh([] {
        if (instance) instance->UpdateUI();
    });
    setTransparancy(0.8f);
    showLevelResult();
}

void MenuUI::start() {
    UpdateUI();
    // Once a run, on the first menu: the save fell back to memory at start.
    if (engine::settings().takeFallbackNotice())
        DialogPanel::Ask({"WARNING", true, "PROGRESS_NOT_SAVED_MESSAGE", "OK", ""}, [] {}, {});
}

void MenuUI::onDestroy() {
    // An instance that never held the singleton must not clear the listeners of the one that does.
    if (instance.get() != this) return;
    instance.reset();
    GarageMenu::onDestroy();
    PrefsManager::setMoneyChangedListener({});
    LanguageChangeManager::setMenuRefresh({});
}

void MenuUI::UpdateUI() {
    if (moneyText) moneyText->setText(moneyDisplayText(PrefsManager::money()));
}

void MenuUI::showLevelResult() {
    if (!LevelManager::instance) return;
    LevelManager& levels = *LevelManager::instance;
    // A shared copy, captured by the callback below: it keeps this level alive through the
    // count-up even if activeLevel changes meanwhile.
    std::shared_ptr<Level> level = levels.activeLevel;
    // A level already paid stays paid until the level list moves on.
    if (!level->CheckStatus() || level->status() == LevelStatus::Completed) return;
    // Without a language manager only the title is empty; the result is still shown and the reward
    // stored.
    LanguageManager* language = LanguageManager::instance();
    std::string mode = language ? language->GetKeyValueWithFormat("LEVEL_WITH_VALUE", TextTransform::Default,
                                                                  {levels.findLevelNo(*level)})
                                : std::string();
    // Status and reward are stored together once the count-up has shown the reward.
    startRoutine(levelCompleted.Init(
        mode, level->reward, nullptr,
        [level] {
            if (!level->completed()) DialogPanel::TellSaveFailed();
        },
        true));
}

}  // namespace game

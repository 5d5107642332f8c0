/*
 * Steps the game to the next language on each click and shows that language's icon on the button.
 * awake() takes the language list once, and later clicks walk through that copy of the order.
 * After a change the shared menu refresh runs, if one has been set.
 */
#include "localisation/LanguageChangeManager.hpp"

#include "platform/log/Log.hpp"
#include "platform/scene/GameObject.hpp"

namespace game {
namespace {

// A static inside a function is built on first use, so the callback can be set before any button
// exists; all buttons share it.
std::function<void()>& menuRefresh() {
    static std::function<void()> refresh;
    return refresh;
}

}  // namespace

void LanguageChangeManager::setMenuRefresh(std::function<void()> refresh) {
    menuRefresh() = std::move(refresh);
}

void LanguageChangeManager::awake() {
    myImg = getComponent<engine::Image>();
    LanguageManager& manager = *LanguageManager::instance();
    langs = manager.GetLanguages();
    if (const LanguageManager::LanguageModel* active = manager.GetActiveLanguage()) show(*active);
}

void LanguageChangeManager::onPointerClick(const engine::PointerEvent&) {
    // Guards the indexing of langs[next] below, which needs at least one entry.
    if (langs.empty()) {
        engine::log::warning("languages: the language button on '" + gameObject().name() +
                             "' has no language to step to");
        return;
    }
    LanguageManager& manager = *LanguageManager::instance();
    const LanguageManager::LanguageModel* active = manager.GetActiveLanguage();
    // Stays 0 when no language is active or the active one is not listed, so the click then picks
    // the first.
    std::size_t next = 0;
    for (std::size_t i = 0; active && i < langs.size(); ++i)
        if (langs[i].code() == active->code()) {
            // Wraps at the end: with three languages, index 2 leads back to 0.
            next = i + 1 < langs.size() ? i + 1 : 0;
            break;
        }
    // Comes before the menu refresh, so that the refresh already finds the new language set.
    manager.setDefaultLanguage(langs[next].code());
    if (menuRefresh()) menuRefresh()();
    show(langs[next]);
}

void LanguageChangeManager::show(const LanguageManager::LanguageModel& language) {
    if (myImg) myImg->setSprite(language.icon());
}

}  // namespace game

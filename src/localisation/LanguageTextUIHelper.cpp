/*
 * Writes the bound key's text into the label; with a label present it needs a running engine,
 * since the manager is null without one.
 */
#include "localisation/LanguageTextUIHelper.hpp"

#include "localisation/LanguageManager.hpp"
#include "platform/scene/GameObject.hpp"

namespace game {

void LanguageTextUIHelper::UpdateLanguage() {
    if (!_component) _component = getComponent<engine::Text>();
    if (!_component) return;
    _component->setText(LanguageManager::instance()->GetKeyValue(key, textTransform));
}

}  // namespace game

/*
 * Lets the player choose graphics quality and steering, and marks the current choices. The
 * settings store is the single source for the marks: both choose methods end in UpdateUI, which
 * reads the store again.
 */
#include "menus/SettingsPanel.hpp"

#include <string>

#include "hud/CarSteeringManager.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "services/SettingsManager.hpp"

namespace game {
namespace {

// An unselected marker turns transparent but stays active.
void mark(const engine::Ref<engine::Image>& marker, bool selected) {
    if (marker) marker->setColor(selected ? engine::Color::white() : engine::Color::clear());
}

}  // namespace

void SettingsPanel::onEnable() {
    UpdateUI();
}

void SettingsPanel::UpdateUI() {
    // With nothing stored the default is marked; a stored value other than 1, 2 or 3 leaves all
    // three marks off.
    int quality = engine::settings().getInt(SettingsManager::kQualityKey, SettingsManager::kDefaultQuality);
    mark(qualityLow, quality == 1);
    mark(qualityMedium, quality == 2);
    mark(qualityHigh, quality == 3);
    std::string steering = engine::settings().getString(SettingsManager::kSteeringKey,
                                                        steeringTypeName(SteeringType::SteeringWheel));
    mark(steeringWheel, steering == steeringTypeName(SteeringType::SteeringWheel));
    mark(acceleration, steering == steeringTypeName(SteeringType::Acceleration));
}

void SettingsPanel::chooseQuality(int level) {
    if (SettingsManager::instance)
        SettingsManager::instance->setQuality(level);
    else
        engine::log::warning("SettingsPanel: no settings manager, quality " + std::to_string(level) +
                             " not set");
    // Runs after a failed choice as well, so the marks show what is stored, not what was pressed.
    UpdateUI();
}

void SettingsPanel::chooseSteering(SteeringType type) {
    // Stored first, so the choice holds even when no CarSteeringManager exists; one that does is
    // switched at once.
    engine::settings().setString(SettingsManager::kSteeringKey, steeringTypeName(type));
    if (CarSteeringManager::instance) CarSteeringManager::instance->SetSteeringType(type);
    UpdateUI();
}

}  // namespace game

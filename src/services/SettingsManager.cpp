/*
 * Keeps the quality level in the settings store and passes it on to the renderer. The store is the
 * only copy: reads go to it directly, and a change is written there before it is applied. Starting
 * applies whatever was stored last.
 */
#include "services/SettingsManager.hpp"

#include <string>

#include "platform/log/Log.hpp"
#include "platform/render/Quality.hpp"
#include "platform/scene/Singleton.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"

namespace game {

void SettingsManager::awake() {
    engine::registerSingleton(instance, *this, true);
}

void SettingsManager::start() {
    engine::Quality::setLevel(getQuality());
}

void SettingsManager::onDestroy() {
    if (instance.get() == this) instance.reset();
}

int SettingsManager::getQuality() const {
    return engine::settings().getInt(kQualityKey, kDefaultQuality);
}

void SettingsManager::setQuality(int i) {
    if (i < engine::Quality::kLowest || i > engine::Quality::kHighest) {
        engine::log::warning("SettingsManager: quality level " + std::to_string(i) + " is not 1..3, ignored");
        return;
    }
    // Choosing the current level again neither writes nor reapplies anything.
    if (i == getQuality()) return;
    engine::settings().setInt(kQualityKey, i);
    engine::Quality::setLevel(i);
}

void SettingsManager::setQuality(Quality quality) {
    // Low, Medium and High become 1, 2 and 3; a value cast from outside the enum matches no case
    // and changes nothing.
    switch (quality) {
        case Quality::Low:
        case Quality::Medium:
        case Quality::High:
            setQuality(static_cast<int>(quality) + 1);
            break;
    }
}

}  // namespace game

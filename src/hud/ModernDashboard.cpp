/*
 * Writes speed and gear to two labels, skipping one that is unassigned; a speed of 120 keeps its
 * three digits and gear 0 shows "0".
 */
#include "hud/ModernDashboard.hpp"

#include <string>

#include "localisation/TextFormat.hpp"
#include "platform/scene/Singleton.hpp"

namespace game {

void ModernDashboard::awake() {
    engine::registerSingleton(instance, *this);
}

void ModernDashboard::setSpeed(int value) {
    if (speed) speed->setText(formatNumber(static_cast<std::int64_t>(value), "00"));
}

void ModernDashboard::setGear(int value) {
    if (gear) gear->setText(value == -1 ? "R" : std::to_string(value));
}

}  // namespace game

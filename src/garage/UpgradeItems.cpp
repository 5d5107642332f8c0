/*
 * Tells whether an item is the one fitted to a car, and keeps the air suspension's front and rear
 * heights in the settings store. The public height methods only choose the end; storedHeight and
 * storeHeight do the work. A height is kept as encrypted decimal text under a key built from the
 * item's id, its car and the end, and it is checked and clamped when read.
 */
#include "garage/UpgradeItems.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Constants.hpp"
#include "core/Encryption.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"

namespace game {
namespace {

using Heights = Constants::SUSPENSION_HEIGHT;

// Seven significant digits, so 0.1f is written as "0.1" and not with the extra digits of its
// double value.
std::string floatText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

bool parseFloat(const std::string& text, float& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    // The whole text has to be a number: "0.2x" stops strtof early and is refused, as are "inf"
    // and "nan".
    return end == text.c_str() + text.size() && std::isfinite(value);
}

}  // namespace

bool UpgradeItem::fittedTo(std::string_view carId, std::string_view category) const {
    return engine::settings().getString(SaveKeys::fittedItem(carId, category)) == id;
}

float Suspension::airFrontHeight() const {
    return storedHeight(SaveKeys::End::Front, frontSuspensionHeight);
}

void Suspension::setAirFrontHeight(float value) const {
    storeHeight(SaveKeys::End::Front, value);
}

float Suspension::airRearHeight() const {
    return storedHeight(SaveKeys::End::Rear, rearSuspensionHeight);
}

void Suspension::setAirRearHeight(float value) const {
    storeHeight(SaveKeys::End::Rear, value);
}

float Suspension::storedHeight(SaveKeys::End end, float fixed) const {
    if (!air) return fixed;
    const std::string key = SaveKeys::airHeight(id, carId, end);
    // The default is encrypted too, because whatever comes back is decrypted below.
    const std::string stored =
        engine::settings().getString(key, Encryption::Encrypt(floatText(Heights::MAX)));
    float value = 0.0f;
    if (!parseFloat(Encryption::Decrypt(stored), value)) {
        engine::log::warning("Suspension '" + id + "': the air height under '" + key +
                             "' is not a scrambled number; using " + floatText(Heights::MAX));
        return Heights::MAX;
    }
    // A tampered height outside the travel would throw the car off its wheels.
    return engine::clamp(value, Heights::MIN, Heights::MAX);
}

void Suspension::storeHeight(SaveKeys::End end, float value) const {
    engine::settings().setString(SaveKeys::airHeight(id, carId, end), Encryption::Encrypt(floatText(value)));
}

}  // namespace game

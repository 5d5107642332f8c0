#include "garage/Purchase.hpp"

#include <cstdint>
#include <functional>

#include "core/Encryption.hpp"
#include "core/PrefsManager.hpp"
#include "core/SaveKeys.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"

namespace game {
namespace {

constexpr std::string_view kPurchased = "Purchased";

}  // namespace

bool purchase::owned(std::string_view id, int price) {
    if (price == 0) return true;
    engine::SettingsStore& store = engine::settings();
    const std::string key = SaveKeys::ownership(id);
    if (!store.hasKey(key)) return false;
    return Encryption::Decrypt(store.getString(key)) == kPurchased;
}

PurchaseResult purchase::buy(std::string_view id, int price) {
    if (owned(id, price)) return PurchaseResult::AlreadyPurchased;
    if (PrefsManager::money() < price) return PurchaseResult::DeficientMoney;
    engine::settings().setString(SaveKeys::ownership(id), Encryption::Encrypt(kPurchased));
    PrefsManager::setMoney(PrefsManager::money() - price);
    return PurchaseResult::PurchaseSuccessful;
}

std::string defaultRecordId() {
    // A hash of a running number spreads the ids so they do not read like the save's numeric keys.
    static std::uint64_t made = 0;
    const std::size_t hash = std::hash<std::uint64_t>{}(++made * 0x9E3779B97F4A7C15ull);
    return std::to_string(hash & 0x7FFFFFFFu);
}

}  // namespace game

#include "garage/Purchase.hpp"

#include <cstdint>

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

PurchaseResult purchase::buy(std::string_view id, int price, const std::function<void()>& alongWith) {
    // The checks are inside the transaction, so what they read still holds when it commits.
    engine::SettingsStore::Transaction purchase(engine::settings());
    if (owned(id, price)) return PurchaseResult::AlreadyPurchased;
    if (PrefsManager::money() < price) return PurchaseResult::DeficientMoney;
    const bool stored = PrefsManager::addMoney(-price, [&] {
        engine::settings().setString(SaveKeys::ownership(id), Encryption::Encrypt(kPurchased));
        if (alongWith) alongWith();
    });
    return stored && purchase.commit() ? PurchaseResult::PurchaseSuccessful : PurchaseResult::SaveFailed;
}

std::string defaultRecordId() {
    // A hash of a running number spreads the ids so they do not read like the save's numeric keys.
    static std::uint64_t made = 0;
    const std::size_t hash = std::hash<std::uint64_t>{}(++made * 0x9E3779B97F4A7C15ull);
    return std::to_string(hash & 0x7FFFFFFFu);
}

}  // namespace game

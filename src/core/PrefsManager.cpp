/*
 * Keeps the money and the active car in the settings store, with no copy held here. Money goes in
 * as scrambled decimal text and comes out through the reverse steps. A change of money reads, adds
 * and writes inside one store transaction, and the listener runs once the store has settled. The
 * car source and the listener are shared by the whole program and may be empty, so both are tested
 * before they are called.
 */
#include "core/PrefsManager.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "core/Encryption.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"

namespace game {
namespace {

std::function<std::string()>& firstCarIdSource() {
    static std::function<std::string()> source;
    return source;
}

std::function<void()>& moneyChangedListener() {
    static std::function<void()> listener;
    return listener;
}

// The whole text must be one int: "12x" stops early and "2147483648" is out of range, so both
// fail. "12x" still leaves 12 in `value`, which is why callers may use it only on true.
bool parseInt(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty();
}

// The scrambled text goes into the log so that a damaged money value can still be recovered by hand.
void reportBadMoney(std::string_view key, const std::string& stored) {
    // Repeated reads of the same damaged text log a single line.
    static std::string lastReported;
    if (stored == lastReported) return;
    lastReported = stored;
    constexpr size_t shown = 200;
    engine::log::warning("PrefsManager: money under key '" + std::string(key) + "' in " +
                         engine::settings().file().string() +
                         " is not a scrambled decimal number; money reads as 0 (stored: '" +
                         stored.substr(0, shown) + (stored.size() > shown ? "...'" : "'") + ")");
}

}  // namespace

int PrefsManager::money() {
    engine::SettingsStore& store = engine::settings();
    if (!store.hasKey(MONEY_KEY)) return 0;
    const std::string stored = store.getString(MONEY_KEY);
    int value = 0;
    // Stored "0a5bc" gives the characters at positions 0 and 2, "0" and "5", which reversed read
    // "50".
    if (parseInt(Encryption::Decrypt(stored), value)) return value;
    reportBadMoney(MONEY_KEY, stored);
    return 0;
}

bool PrefsManager::setMoney(int value) {
    engine::SettingsStore& store = engine::settings();
    const bool stored = store.setString(MONEY_KEY, Encryption::Encrypt(std::to_string(value)));
    // The listener is looked up when the callback runs, not here, so one cleared in the meantime
    // is not called.
    store.whenSettled([] {
        if (moneyChangedListener()) moneyChangedListener()();
    });
    return stored;
}

bool PrefsManager::addMoney(int amount, const std::function<void()>& alongWith) {
    engine::SettingsStore::Transaction change(engine::settings());
    // Runs inside the transaction and before money() is read, so its writes share the commit
    // below.
    if (alongWith) alongWith();
    setMoney(saturatingSum(money(), amount));
    return change.commit();
}

int PrefsManager::saturatingSum(int money, int amount) {
    // Widened before adding, since int overflow is undefined: 2147483647 + 1 becomes 2147483648
    // here and is clamped back to 2147483647.
    const std::int64_t sum = std::int64_t{money} + amount;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string PrefsManager::ActiveCarId() {
    engine::SettingsStore& store = engine::settings();
    if (store.hasKey(ACTIVE_CAR_KEY)) return store.getString(ACTIVE_CAR_KEY);
    const std::string first = firstCarIdSource() ? firstCarIdSource()() : std::string();
    if (first.empty()) {
        engine::log::warning(
            "PrefsManager: 'ActiveCarID' is not stored and there is no garage car list to take the first car "
            "from; nothing stored");
        return {};
    }
    store.setString(ACTIVE_CAR_KEY, first);
    return first;
}

void PrefsManager::setActiveCarId(std::string value) {
    engine::settings().setString(ACTIVE_CAR_KEY, value);
}

void PrefsManager::setFirstCarIdSource(std::function<std::string()> source) {
    firstCarIdSource() = std::move(source);
}

void PrefsManager::setMoneyChangedListener(std::function<void()> listener) {
    moneyChangedListener() = std::move(listener);
}

}  // namespace game

#pragma once

#include <filesystem>
#include <string>

#include "core/Encryption.hpp"
#include "core/SaveKeys.hpp"
#include "platform/store/SettingsStore.hpp"

namespace testing_support {

// The money in the save of a program run that used this data folder; 0 before any was saved.
inline int savedMoney(const std::filesystem::path& dataDir) {
    auto store = engine::SettingsStore::open(dataDir / "prefs.sqlite");
    const std::string key(game::SaveKeys::kMoney);
    return store->hasKey(key) ? std::stoi(game::Encryption::Decrypt(store->getString(key))) : 0;
}

}  // namespace testing_support

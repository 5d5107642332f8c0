#include "levels/Level.hpp"

#include <cstdint>
#include <initializer_list>
#include <random>

#include "core/Encryption.hpp"
#include "core/PrefsManager.hpp"
#include "core/SaveKeys.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"

namespace game {
namespace {

// Ids are save keys that outlive the run, so a per-run counter would not do: a random 18-digit number,
// without a leading zero and too long to meet the numeric money key.
std::string freshId() {
    std::random_device device;
    std::uint64_t bits = (std::uint64_t(device()) << 32 | device()) >> 2;
    constexpr std::uint64_t floor = 100000000000000000ull;
    return std::to_string(floor + bits % (4 * floor));
}

}  // namespace

LevelStatus LevelRecord::status() const {
    // A task never completed has no entry; its default would decrypt to incomplete anyway, and
    // encrypting one draws from the system's entropy for every character.
    const std::string key = SaveKeys::status(id);
    if (!engine::settings().hasKey(key)) return LevelStatus::InComplete;
    return Encryption::Decrypt(engine::settings().getString(key)) == levelStatusName(LevelStatus::Completed)
               ? LevelStatus::Completed
               : LevelStatus::InComplete;
}

bool LevelRecord::completed() const {
    // Without a key nothing can remember the completion, and paying would let it be paid forever.
    if (id.empty()) {
        engine::log::warning("Level: a record without an id was completed; nothing stored, no reward paid");
        return false;
    }
    return PrefsManager::addMoney(reward, [this] {
        engine::settings().setString(SaveKeys::status(id),
                                     Encryption::Encrypt(levelStatusName(LevelStatus::Completed)));
    });
}

void LevelRecord::ensureId() {
    if (id.empty()) id = freshId();
}

bool Level::CheckStatus() const {
    for (const LevelRecord* task :
         std::initializer_list<const LevelRecord*>{&checkpoint, &highway, &park, &drift})
        if (task->status() != LevelStatus::Completed) return false;
    return true;
}

void Level::ensureIds() {
    ensureId();
    checkpoint.ensureId();
    drift.ensureId();
    park.ensureId();
    highway.ensureId();
}

}  // namespace game

// The save from any bytes, read the way the game reads it: money, the active car, and one of each stored
// form of the shipped content (a car's and an item's ownership record, a fitted item, the air heights of
// an air suspension, a level's and a task's status), and the settings. An input that starts as an
// SQLite file does ("SQLite format 3") is the damaged prefs.sqlite itself; any other input is rows put
// into a sound store, one a line:
//   key <TAB> kind <TAB> value      value "i:<whole number>", "r:<number>", "b:<bytes>", "n:" (null), or text
// so that every key can hold any kind and any stored type. Nothing may crash, and air heights stay in
// the suspension's travel whatever is stored.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/Constants.hpp"
#include "core/PrefsManager.hpp"
#include "core/SaveKeys.hpp"
#include "garage/GarageContent.hpp"
#include "garage/Purchase.hpp"
#include "levels/LevelContent.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "services/SettingsManager.hpp"

namespace {

namespace fs = std::filesystem;
using game::SaveKeys;
using Heights = game::Constants::SUSPENSION_HEIGHT;

struct Shipped {
    game::GarageContent garage;
    game::LevelContentList levels;
};

const Shipped& shipped() {
    static const Shipped content = [] {
        engine::log::setEchoToStderr(false);
        engine::installResources(
            std::make_unique<engine::Resources>(std::vector<fs::path>{REDLINE_SOURCE_RESOURCES}));
        return Shipped{game::loadGarageContent(), game::loadLevelContent()};
    }();
    return content;
}

// The first car with an air suspension, with that suspension, and the first level.
struct Sample {
    const game::GarageCar* car = nullptr;
    const game::Suspension* air = nullptr;
    const game::Level* level = nullptr;
};

Sample sample() {
    for (const game::GarageCar& car : shipped().garage.cars)
        for (const game::Suspension& suspension : car.suspensions)
            if (suspension.air) return {&car, &suspension, &shipped().levels.levels.at(0)};
    __builtin_trap();
}

// A folder of this process for the store file and what the store moves aside. The store syncs at every
// commit; in memory (/dev/shm, where there is one) that costs a seventh of what a disk does.
const fs::path& folder() {
    static const fs::path made = [] {
        std::error_code error;
        const fs::path base =
            fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path dir = base / ("redline-fuzz-save-" + std::to_string(getpid()));
        fs::create_directories(dir);
        return dir;
    }();
    return made;
}

struct Row {
    std::string key, kind, value;
};

std::vector<Row> rowsOf(std::string_view text) {
    std::vector<Row> rows;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        Row row;
        std::istringstream fields(line);
        std::getline(fields, row.key, '\t');
        std::getline(fields, row.kind, '\t');
        std::getline(fields, row.value);
        rows.push_back(std::move(row));
    }
    return rows;
}

void bindValue(sqlite3_stmt* insert, const std::string& value) {
    const std::string_view form = std::string_view(value).substr(0, 2);
    const std::string rest = value.size() >= 2 ? value.substr(2) : std::string();
    if (form == "i:")
        sqlite3_bind_int64(insert, 3, std::strtoll(rest.c_str(), nullptr, 10));
    else if (form == "r:")
        sqlite3_bind_double(insert, 3, std::strtod(rest.c_str(), nullptr));
    else if (form == "b:")
        sqlite3_bind_blob(insert, 3, rest.data(), static_cast<int>(rest.size()), SQLITE_TRANSIENT);
    else if (form == "n:")
        sqlite3_bind_null(insert, 3);
    else
        sqlite3_bind_text(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

// A sound store (made by the store itself) holding the rows.
void writeRows(const fs::path& file, const std::vector<Row>& rows) {
    engine::SettingsStore::open(file);
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) __builtin_trap();
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES (?, ?, ?)", -1, &insert,
                       nullptr);
    if (!insert) __builtin_trap();
    for (const Row& row : rows) {
        sqlite3_bind_text(insert, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, row.kind.data(), static_cast<int>(row.kind.size()), SQLITE_TRANSIENT);
        bindValue(insert, row.value);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

// A status or height is read through its reader only when the store holds its key: the reader scrambles
// its default afresh at every call, slow enough to starve the fuzzer, and a default reads nothing stored.
void readContentValues(engine::SettingsStore& store) {
    static const Sample shown = sample();
    game::purchase::owned(shown.car->id, shown.car->price);
    shown.air->purchased();
    shown.air->used(shown.car->id);
    if (store.hasKey(SaveKeys::airHeight(shown.air->id, shown.car->id, SaveKeys::End::Front)) ||
        store.hasKey(SaveKeys::airHeight(shown.air->id, shown.car->id, SaveKeys::End::Rear)))
        for (float height : {shown.air->airFrontHeight(), shown.air->airRearHeight()})
            if (!(height >= Heights::MIN && height <= Heights::MAX)) __builtin_trap();
    for (const game::LevelRecord* record : {static_cast<const game::LevelRecord*>(shown.level),
                                            static_cast<const game::LevelRecord*>(&shown.level->drift)})
        if (store.hasKey(SaveKeys::status(record->id))) record->status();
}

void readEverything(const std::vector<Row>& rows) {
    engine::SettingsStore& store = engine::settings();
    game::PrefsManager::money();
    game::PrefsManager::ActiveCarId();
    readContentValues(store);
    store.getInt(SaveKeys::kQualityLevel, game::SettingsManager::kDefaultQuality);
    store.getString(SaveKeys::kSteeringType);
    store.getFloat(SaveKeys::kMusic, 0.4f);
    store.getFloat(SaveKeys::kSound, 1.0f);
    store.getString(SaveKeys::kLanguage);
    for (const Row& row : rows) {
        store.hasKey(row.key);
        store.getString(row.key);
        store.getInt(row.key);
        store.getFloat(row.key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    shipped();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const fs::path file = folder() / engine::SettingsStore::fileName;
    std::vector<Row> rows;
    if (input.starts_with("SQLite format 3")) {
        std::ofstream(file, std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));
    } else {
        rows = rowsOf(input);
        writeRows(file, rows);
    }
    engine::installSettings(engine::SettingsStore::open(file));
    readEverything(rows);
    engine::installSettings(engine::SettingsStore::openInMemory());
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder(), error))
        fs::remove(entry.path(), error);
    return 0;
}

#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The persistent key-value store of the player's settings and progress, one SQLite file:
//   prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)   kind is 'string', 'int' or 'float'.
// Every set is its own committed transaction, so a crash loses nothing that was set.
class SettingsStore {
  public:
    // Opens (or creates) the store file. A file that cannot be opened or is not a valid store is moved
    // aside with a time stamp and a fresh store starts; when even that fails the store lives in memory
    // for this run. Never throws.
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file);
    ~SettingsStore();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    std::string getString(std::string_view key, std::string_view defaultValue = "") const;
    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;

    void setString(std::string_view key, std::string_view value);
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);

    const std::filesystem::path& file() const { return file_; }
    // False when the store fell back to memory because no file could be used.
    bool persistent() const { return persistent_; }

  private:
    SettingsStore() = default;
    // (to be completed by the implementation)

    std::filesystem::path file_;
    bool persistent_ = false;
    sqlite3* db_ = nullptr;
};

}  // namespace engine

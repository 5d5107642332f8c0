#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The persistent key-value store of the player's settings and progress, one SQLite file:
//   prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)   kind is 'string', 'int' or 'float'.
// Every set is its own committed transaction, so a crash loses nothing that was set.
// Reading a key with a getter of another kind gives the default (and one log line per key and kind).
class SettingsStore {
  public:
    // The file name of the store inside the data folder.
    static constexpr std::string_view fileName = "prefs.sqlite";

    // $XDG_DATA_HOME/redline-garage, with XDG_DATA_HOME defaulting to ~/.local/share.
    static std::filesystem::path defaultDataDir();

    // Opens (or creates) the store file. A file that cannot be opened or is not a valid store is moved
    // aside with a time stamp and a fresh store starts; when even that fails the store lives in memory
    // for this run. Never throws.
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file);
    // The store file inside a data folder.
    static std::unique_ptr<SettingsStore> openInFolder(const std::filesystem::path& dataDir);
    // A store that lives in memory only (persistent() is false).
    static std::unique_ptr<SettingsStore> openInMemory();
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
    enum class OpenResult { Ready, Broken, Unwritable };
    using RowReader = std::function<bool(sqlite3_stmt*)>;

    SettingsStore() = default;

    OpenResult openFile();
    OpenResult checkSchema();
    OpenResult configure();
    OpenResult failure(int code, std::string_view doing) const;
    bool moveAside();
    bool prepareStatements();
    void startInMemory(bool keepContents);
    bool copyFile();
    bool copyFrom(const std::string& name, int flags);
    void close();

    // Finds the key's row and hands its value column to `read` when the stored kind is `wanted`;
    // false when the key is missing, holds another kind or the read failed (all but missing are logged).
    bool readRow(std::string_view key, std::string_view wanted, int storageType, const RowReader& read) const;
    void reportOnce(std::string message) const;
    // Stores one row in its own transaction; `bindValue` binds parameter 3.
    void write(std::string_view key, std::string_view kind,
               const std::function<int(sqlite3_stmt*)>& bindValue);

    std::filesystem::path file_;
    bool persistent_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    // Problems already reported, so a getter called every frame logs a bad key once.
    mutable std::set<std::string> reported_;
};

}  // namespace engine

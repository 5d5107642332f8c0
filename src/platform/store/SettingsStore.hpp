#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The persistent key-value store of the player's settings and progress, one SQLite file:
//   prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)   kind is 'string', 'int' or 'float'.
// Every set outside a Transaction is its own committed transaction, so a crash loses nothing that was
// set; changes that must hold together go into one Transaction. Setters report whether the value was
// stored. Reading a key with a getter of another kind gives the default (and one log line per key and kind).
class SettingsStore {
  public:
    // One commit for changes that must hold together: the outermost scope opens with BEGIN IMMEDIATE
    // (so a read-modify-write inside cannot interleave with another writer) and its commit() commits.
    // When a write inside fails, or any scope ends without commit() (an early return, an exception),
    // the whole outermost transaction rolls back and the save is as it was. Scopes nest: an inner
    // commit() only closes the inner scope.
    class Transaction {
      public:
        explicit Transaction(SettingsStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        // True when every write so far was stored and, for the outermost scope, committed.
        bool commit();

      private:
        bool end(bool keep);

        SettingsStore& store_;
        bool ended_ = false;
    };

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

    // False (with a log line) when the value was not stored; inside a Transaction that dooms it.
    bool setString(std::string_view key, std::string_view value);
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);

    bool hasKey(std::string_view key) const;
    bool deleteKey(std::string_view key);

    // Runs `action` when the outermost Transaction has ended, committed or rolled back, so that what
    // it shows reads the save as it stays; outside a Transaction, at once.
    void whenSettled(std::function<void()> action);

    const std::filesystem::path& file() const { return file_; }
    // False when the store fell back to memory because no file could be used.
    bool persistent() const { return persistent_; }
    // True once for a store that was meant to be a file and fell back to memory, so that the player
    // is told once that this run's progress will not be kept.
    bool takeFallbackNotice();

  private:
    enum class OpenResult { Ready, Broken, Unwritable };
    using RowReader = std::function<bool(sqlite3_stmt*)>;

    SettingsStore() = default;
    static std::unique_ptr<SettingsStore> openFileStore(const std::filesystem::path& file);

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
    bool write(std::string_view key, std::string_view kind,
               const std::function<int(sqlite3_stmt*)>& bindValue);
    // Inside a Transaction a refused or failed write dooms it; outside it changes nothing.
    bool noteWrite(bool stored);
    bool runControl(const char* sql);
    void settle();

    std::filesystem::path file_;
    bool persistent_ = false;
    bool fallbackNoticeDue_ = false;
    // Open Transaction scopes, and whether a write or a scope inside them failed.
    int transactionDepth_ = 0;
    bool transactionDoomed_ = false;
    std::vector<std::function<void()>> whenSettled_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    // Problems already reported, so a getter called every frame logs a bad key once.
    mutable std::set<std::string> reported_;
};

}  // namespace engine

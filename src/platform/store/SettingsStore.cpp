/*
 * Stores typed key-value settings in one SQLite table and keeps working when the file cannot be
 * used. Opening sorts the file into ready, broken or unwritable: a broken one is moved aside for a
 * fresh one, an unwritable one is copied into a memory database for this run. Getters go through
 * readRow() and fall back to the caller's default; setters go through write(), using statements
 * prepared once at opening. A null statement pointer means there is no usable store, which each
 * access checks first. Transactions nest by a depth counter, and one failed change makes the
 * outermost one roll back.
 */
#include "platform/store/SettingsStore.hpp"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/log/Log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The value column has no type, so SQLite keeps the storage class that was bound and readRow() can
// check it. checkSchema() compares against this exact layout, so a change here needs one there.
constexpr const char* createTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)";
// Files SQLite keeps beside the store; they belong to it and move with it.
constexpr std::array<const char*, 3> sideFileSuffixes = {"-wal", "-shm", "-journal"};
// A second game instance may hold the lock for a moment; do not stall a frame for long.
constexpr int busyTimeoutMs = 250;

// Leaves a cached statement ready for its next use and holding no lock.
class ResetOnExit {
  public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

  private:
    sqlite3_stmt* statement_;
};

// An empty view may have no data pointer, which SQLite would bind as NULL instead of "".
int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
}

// The view points into the statement's memory and ends with its next step or reset, so callers
// copy it. The text must be fetched before the byte count, since fetching may convert the value.
std::string_view columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return {};
    return {text, static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

// Runs one statement to its end, handing every result row to `row`.
int runStatement(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row = {}) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW && row) row(statement);
    }
    sqlite3_finalize(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

std::string quoted(std::string_view key) {
    return "'" + std::string(key) + "'";
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Looks at the link itself, so a dangling symbolic link is taken. A path that cannot be examined
// counts as taken too, which keeps a rename from landing on it.
bool pathTaken(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

fs::path withSuffix(fs::path path, std::string_view suffix) {
    path += suffix;
    return path;
}

// A name for the moved-aside file that no earlier broken store (nor its side files) already uses.
fs::path asideName(const fs::path& file) {
    const fs::path base = withSuffix(file, ".broken-" + timeStamp());
    auto taken = [](const fs::path& candidate) {
        if (pathTaken(candidate)) return true;
        for (const char* suffix : sideFileSuffixes)
            if (pathTaken(withSuffix(candidate, suffix))) return true;
        return false;
    };
    fs::path candidate = base;
    // The first clash gives the base name plus "-1", the next "-2"; each number is added to the
    // base and not to the last try.
    for (int n = 1; taken(candidate); ++n)
        candidate = withSuffix(base, "-" + std::to_string(n));
    return candidate;
}

// A file: URI of a path; everything but plain characters is percent-encoded.
std::string fileUri(const fs::path& file) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    // unsigned char keeps bytes above 127 positive for isalnum and for the hex index. A space
    // (0x20) becomes %20 and '?' (0x3F) becomes %3F, so it cannot begin the query that copyFile()
    // appends.
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) ||
            std::string_view("/-._~").find(static_cast<char>(c)) != std::string_view::npos) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

fs::path homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    log::warning("settings: no home folder known; keeping the data in the current folder");
    return ".";
}

// Absolute (or at least starting with "."), so that no name given on the command line reads to SQLite as
// a "file:" URI.
fs::path plainPath(const fs::path& file) {
    std::error_code error;
    fs::path absolute = fs::absolute(file, error);
    return error ? fs::path(".") / file : absolute;
}

}  // namespace

fs::path SettingsStore::defaultDataDir() {
    // XDG asks to ignore a relative XDG_DATA_HOME.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // With XDG_DATA_HOME=data and HOME=/home/me the result is
    // /home/me/.local/share/redline-garage.
    fs::path dataHome = xdg && fs::path(xdg).is_absolute() ? fs::path(xdg) : homeDir() / ".local" / "share";
    return dataHome / "redline-garage";
}

std::unique_ptr<SettingsStore> SettingsStore::openInFolder(const fs::path& dataDir) {
    return open(dataDir / fileName);
}

std::unique_ptr<SettingsStore> SettingsStore::openInMemory() {
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    store->startInMemory(false);
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::open(const fs::path& file) {
    std::unique_ptr<SettingsStore> store = openFileStore(file);
    // Due exactly when a file was asked for and memory was used instead; takeFallbackNotice()
    // hands it out once.
    store->fallbackNoticeDue_ = !store->persistent_;
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::openFileStore(const fs::path& file) {
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    store->file_ = plainPath(file);
    const fs::path folder = store->file_.parent_path();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        log::error("settings: cannot create the data folder " + folder.string() + " (" + error.message() +
                   "); settings are kept in memory for this run only");
        store->startInMemory(false);
        return store;
    }
    OpenResult result = store->openFile();
    if (result == OpenResult::Broken) {
        if (!store->moveAside()) {
            store->startInMemory(false);
            return store;
        }
        // One retry only: a second Broken ends in memory below rather than moving files aside in a
        // loop.
        result = store->openFile();
    }
    if (result == OpenResult::Ready) {
        store->persistent_ = true;
        log::info("settings: using " + store->file_.string());
        return store;
    }
    log::error("settings: cannot use " + store->file_.string() +
               "; settings are kept in memory for this run only and lost when the game quits");
    // Only an unwritable file is worth copying: its contents may be sound, while a broken one has
    // just failed its checks.
    store->startInMemory(result == OpenResult::Unwritable);
    return store;
}

SettingsStore::~SettingsStore() {
    close();
}

SettingsStore::OpenResult SettingsStore::openFile() {
    close();
    int code = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands back a handle even when opening fails; it stays in db_ so failure() can
    // read its message, and close() frees it later.
    if (code != SQLITE_OK) return failure(code, "open");
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    // SQLite may open a file it cannot write as read-only without an error, so success above does
    // not prove that writes work.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        log::warning("settings: " + file_.string() + " can only be read");
        return OpenResult::Unwritable;
    }
    // The schema is checked before configure() changes anything, so a foreign database is not
    // written to before it is moved aside. The statements come last because they need the table
    // that configure() creates.
    OpenResult result = checkSchema();
    if (result == OpenResult::Ready) result = configure();
    if (result == OpenResult::Ready && !prepareStatements()) result = OpenResult::Unwritable;
    return result;
}

// Decides between giving up the file and leaving it alone. Broken lets openFileStore() move it
// aside, so only damage or something other than a regular file under the name counts; a lock or a
// full disk on a regular file gives Unwritable, and the file stays put.
SettingsStore::OpenResult SettingsStore::failure(int code, std::string_view doing) const {
    log::warning("settings: cannot " + std::string(doing) + " " + file_.string() + ": " +
                 (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code)));
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT) return OpenResult::Broken;
    // A folder or other non-file under the store's name cannot be opened; it is in the way like a bad file.
    std::error_code error;
    fs::file_type type = fs::symlink_status(file_, error).type();
    bool inTheWay = type != fs::file_type::not_found && type != fs::file_type::regular;
    return inTheWay ? OpenResult::Broken : OpenResult::Unwritable;
}

SettingsStore::OpenResult SettingsStore::checkSchema() {
    // quick_check reads every page, so a damaged file shows now and not in the middle of a drive.
    std::string check;
    int code = runStatement(db_, "PRAGMA quick_check", [&](sqlite3_stmt* row) {
        if (check.empty()) check = columnText(row, 0);
    });
    if (code != SQLITE_OK) return failure(code, "read");
    if (check != "ok") {
        log::warning("settings: " + file_.string() + " is damaged: " + check);
        return OpenResult::Broken;
    }
    std::string columns;
    code = runStatement(
        db_, "SELECT name, upper(type), \"notnull\", pk FROM pragma_table_info('prefs') ORDER BY cid",
        [&](sqlite3_stmt* row) {
            // Each column adds its four fields and a bar. The untyped value column has an empty
            // type, hence the two spaces after its name in the expected text.
            for (int column = 0; column < 4; ++column)
                columns += std::string(columnText(row, column)) + " ";
            columns += "| ";
        });
    if (code != SQLITE_OK) return failure(code, "read");
    if (columns == "key TEXT 0 1 | kind TEXT 1 0 | value  0 0 | ") return OpenResult::Ready;
    int objects = 0;
    code = runStatement(db_, "SELECT count(*) FROM sqlite_master",
                        [&](sqlite3_stmt* row) { objects = sqlite3_column_int(row, 0); });
    if (code != SQLITE_OK) return failure(code, "read");
    // No prefs table and nothing else either: a new or empty file, which configure() will fill.
    if (columns.empty() && objects == 0) return OpenResult::Ready;
    log::warning("settings: " + file_.string() + " is a database of another kind, without our prefs table");
    return OpenResult::Broken;
}

SettingsStore::OpenResult SettingsStore::configure() {
    // WAL makes each set a single synced append; synchronous=FULL syncs it at every commit.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", createTable}) {
        int code = runStatement(db_, sql);
        if (code != SQLITE_OK) return failure(code, "set up");
    }
    return OpenResult::Ready;
}

bool SettingsStore::prepareStatements() {
    auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK;
    };
    // The chain stops at the first failure, so the message logged below belongs to it; statements
    // already prepared are freed by close().
    if (prepare("SELECT kind, value FROM prefs WHERE key = ?1", &select_) &&
        prepare("INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                &upsert_) &&
        prepare("DELETE FROM prefs WHERE key = ?1", &erase_))
        return true;
    log::error(std::string("settings: cannot prepare the store's statements: ") + sqlite3_errmsg(db_));
    return false;
}

bool SettingsStore::moveAside() {
    // Closed first, so that this store no longer holds or writes the files while they are renamed.
    close();
    const fs::path aside = asideName(file_);
    std::error_code error;
    fs::rename(file_, aside, error);
    if (error) {
        log::error("settings: cannot move the unusable store " + file_.string() + " aside to " +
                   aside.string() + " (" + error.message() +
                   "); settings are kept in memory for this run only");
        return false;
    }
    // A log left behind would sit beside the fresh store under the name SQLite looks for; moved
    // with the same suffix, it still matches the old store.
    for (const char* suffix : sideFileSuffixes) {
        fs::path side = withSuffix(file_, suffix);
        if (pathTaken(side)) fs::rename(side, withSuffix(aside, suffix), error);
    }
    log::warning("settings: moved the unusable store " + file_.string() + " aside to " + aside.string() +
                 " and started a fresh one");
    return true;
}

// Leaves either a working memory store or, after a second failure, no handle at all; then getters
// give their defaults and setters fail.
void SettingsStore::startInMemory(bool keepContents) {
    close();
    persistent_ = false;
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK) {
        log::error("settings: cannot even open a store in memory; settings read as their defaults");
        close();
        return;
    }
    // Copying comes before the schema check, because the backup replaces the whole memory
    // database, table included.
    if (keepContents && copyFile())
        log::info("settings: read the saved settings of " + file_.string() + " into memory");
    if (checkSchema() != OpenResult::Ready || configure() != OpenResult::Ready || !prepareStatements()) {
        // Whatever was copied is not usable; an empty memory store still is.
        close();
        sqlite3_open(":memory:", &db_);
        if (configure() != OpenResult::Ready || !prepareStatements()) close();
    }
}

// Loads the store file, which cannot be written, into the memory store so this run still sees the progress.
bool SettingsStore::copyFile() {
    if (!pathTaken(file_)) return false;
    // A read-only folder has no room for SQLite's lock files; then read the file as one that cannot change.
    return copyFrom(file_.string(), SQLITE_OPEN_READONLY) ||
           copyFrom(fileUri(file_) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

bool SettingsStore::copyFrom(const std::string& name, int flags) {
    sqlite3* source = nullptr;
    bool copied = false;
    if (sqlite3_open_v2(name.c_str(), &source, flags, nullptr) == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(db_, "main", source, "main");
        if (backup) {
            // -1 asks for all pages in one step; a locked or failing source gives something other
            // than SQLITE_DONE and counts as not copied.
            copied = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            sqlite3_backup_finish(backup);
        }
    }
    sqlite3_close_v2(source);
    return copied;
}

void SettingsStore::close() {
    // Statements go first: sqlite3_close_v2 would keep the connection alive until the last one is
    // finalized. The nulls tell the other methods that the store is closed, and let close() run
    // again without effect.
    for (sqlite3_stmt** statement : {&select_, &upsert_, &erase_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SettingsStore::reportOnce(std::string message) const {
    // The message text itself is the key, so the same fault in a setting is logged once while a
    // different one is still reported.
    if (reported_.insert(message).second) log::warning(message);
}

// Finds the row of a key and lets the reader take the value only when the stored kind and SQLite's
// storage type both fit. A missing key is normal and stays silent. There is no conversion: a key
// written by setInt() and read by getFloat() gives the default.
bool SettingsStore::readRow(std::string_view key, std::string_view wanted, int storageType,
                            const RowReader& read) const {
    if (!select_) return false;
    // Resets on each return below; a statement left on its row would keep a read transaction open.
    ResetOnExit reset(select_);
    bindText(select_, 1, key);
    int code = sqlite3_step(select_);
    if (code == SQLITE_DONE) return false;
    if (code != SQLITE_ROW) {
        log::error("settings: cannot read key " + quoted(key) + ": " + sqlite3_errmsg(db_));
        return false;
    }
    std::string stored(columnText(select_, 0));
    if (stored != wanted) {
        reportOnce("settings: key " + quoted(key) + " is stored as " + stored + ", read as " +
                   std::string(wanted) + "; using the default");
        return false;
    }
    if (sqlite3_column_type(select_, 1) != storageType || !read(select_)) {
        reportOnce("settings: key " + quoted(key) + " has a damaged " + stored + " value; using the default");
        return false;
    }
    return true;
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    std::string value(defaultValue);
    readRow(key, "string", SQLITE_TEXT, [&](sqlite3_stmt* row) {
        // Copied here, since the row's text is gone once readRow() resets the statement.
        value = columnText(row, 1);
        return true;
    });
    return value;
}

int SettingsStore::getInt(std::string_view key, int defaultValue) const {
    int value = defaultValue;
    readRow(key, "int", SQLITE_INTEGER, [&](sqlite3_stmt* row) {
        sqlite3_int64 stored = sqlite3_column_int64(row, 1);
        // With a 32-bit int, 3000000000 is above the maximum of 2147483647: it is refused rather
        // than cut, and the default is returned.
        if (stored < std::numeric_limits<int>::min() || stored > std::numeric_limits<int>::max())
            return false;
        value = static_cast<int>(stored);
        return true;
    });
    return value;
}

float SettingsStore::getFloat(std::string_view key, float defaultValue) const {
    float value = defaultValue;
    readRow(key, "float", SQLITE_FLOAT, [&](sqlite3_stmt* row) {
        value = static_cast<float>(sqlite3_column_double(row, 1));
        return true;
    });
    return value;
}

// bindValue fills parameter 3 and returns SQLite's code; key and kind take 1 and 2. Storing over
// an existing key replaces its kind as well, so a setting can change type.
bool SettingsStore::write(std::string_view key, std::string_view kind,
                          const std::function<int(sqlite3_stmt*)>& bindValue) {
    if (!upsert_) {
        log::error("settings: no usable store; key " + quoted(key) + " was not stored");
        return noteWrite(false);
    }
    // A doomed transaction rolls back anyway; writing more into it would only hide what failed first.
    if (transactionDoomed_) {
        log::error("settings: key " + quoted(key) + " was not stored: an earlier change it goes with failed");
        return false;
    }
    ResetOnExit reset(upsert_);
    bindText(upsert_, 1, key);
    bindText(upsert_, 2, kind);
    int code = bindValue(upsert_);
    if (code == SQLITE_OK) code = sqlite3_step(upsert_);
    if (code != SQLITE_DONE)
        log::error("settings: cannot store key " + quoted(key) + ": " + sqlite3_errmsg(db_));
    return noteWrite(code == SQLITE_DONE);
}

// Passes the result through and dooms an open transaction on failure, so commit() cannot keep half
// of a group of changes.
bool SettingsStore::noteWrite(bool stored) {
    if (!stored && transactionDepth_ > 0) transactionDoomed_ = true;
    return stored;
}

bool SettingsStore::setString(std::string_view key, std::string_view value) {
    return write(key, "string", [&](sqlite3_stmt* statement) { return bindText(statement, 3, value); });
}

bool SettingsStore::setInt(std::string_view key, int value) {
    return write(key, "int", [&](sqlite3_stmt* statement) { return sqlite3_bind_int(statement, 3, value); });
}

bool SettingsStore::setFloat(std::string_view key, float value) {
    // SQLite would store NaN as NULL; keep the last good value instead.
    if (std::isnan(value)) {
        log::warning("settings: key " + quoted(key) + " was given a float that is not a number; not stored");
        return noteWrite(false);
    }
    return write(key, "float",
                 [&](sqlite3_stmt* statement) { return sqlite3_bind_double(statement, 3, value); });
}

// Only the row counts: a key whose value is damaged or of another type still exists, though its
// getter gives the default.
bool SettingsStore::hasKey(std::string_view key) const {
    if (!select_) return false;
    ResetOnExit reset(select_);
    bindText(select_, 1, key);
    int code = sqlite3_step(select_);
    if (code != SQLITE_ROW && code != SQLITE_DONE)
        log::error("settings: cannot look up key " + quoted(key) + ": " + sqlite3_errmsg(db_));
    return code == SQLITE_ROW;
}

bool SettingsStore::deleteKey(std::string_view key) {
    if (!erase_) {
        log::error("settings: no usable store; key " + quoted(key) + " was not deleted");
        return noteWrite(false);
    }
    if (transactionDoomed_) return false;
    ResetOnExit reset(erase_);
    bindText(erase_, 1, key);
    // Deleting a key that is not there also ends in SQLITE_DONE and counts as success.
    const bool erased = sqlite3_step(erase_) == SQLITE_DONE;
    if (!erased) log::error("settings: cannot delete key " + quoted(key) + ": " + sqlite3_errmsg(db_));
    return noteWrite(erased);
}

bool SettingsStore::takeFallbackNotice() {
    return std::exchange(fallbackNoticeDue_, false);
}

// Runs the action at once outside a transaction, else after the outermost one ends, whether it was
// committed or rolled back.
void SettingsStore::whenSettled(std::function<void()> action) {
    if (transactionDepth_ > 0)
        whenSettled_.push_back(std::move(action));
    else if (action)
        action();
}

bool SettingsStore::runControl(const char* sql) {
    const int code = db_ ? runStatement(db_, sql) : SQLITE_MISUSE;
    if (code != SQLITE_OK)
        log::error(std::string("settings: ") + sql + " failed: " + (db_ ? sqlite3_errmsg(db_) : "no store"));
    return code == SQLITE_OK;
}

void SettingsStore::settle() {
    // The actions may start a transaction of their own.
    std::vector<std::function<void()>> actions = std::move(whenSettled_);
    whenSettled_.clear();
    for (auto& action : actions)
        if (action) action();
}

// Only the outermost transaction talks to SQLite; an inner one just raises the depth. If BEGIN
// fails, say because another process keeps the lock past the busy timeout, the transaction is
// doomed from the start and its writes are refused.
SettingsStore::Transaction::Transaction(SettingsStore& store) : store_(store) {
    // IMMEDIATE takes the write lock now, so the values read inside stay current until the commit.
    if (store_.transactionDepth_++ == 0 && !store_.runControl("BEGIN IMMEDIATE"))
        store_.transactionDoomed_ = true;
}

SettingsStore::Transaction::~Transaction() {
    // Leaving the scope without commit(), by a return or an exception, undoes the changes.
    if (!ended_) end(false);
}

bool SettingsStore::Transaction::commit() {
    // A second commit() returns false and must not reach end(), which would lower the depth twice.
    return !ended_ && end(true);
}

// True from an inner transaction means only that nothing has failed so far; the outermost COMMIT
// decides. With depth 2, an inner one that ends uncommitted lowers the depth to 1 and dooms the
// store; the outer commit() then reaches 0, skips COMMIT, rolls back and returns false.
bool SettingsStore::Transaction::end(bool keep) {
    ended_ = true;
    if (!keep) store_.transactionDoomed_ = true;
    if (--store_.transactionDepth_ > 0) return !store_.transactionDoomed_;
    bool committed = !store_.transactionDoomed_ && store_.runControl("COMMIT");
    // SQLite ends a transaction by itself after some failures; roll back only one still open.
    if (!committed && store_.db_ && !sqlite3_get_autocommit(store_.db_)) store_.runControl("ROLLBACK");
    // Cleared before settle(), so the queued actions can write and begin transactions of their
    // own.
    store_.transactionDoomed_ = false;
    store_.settle();
    return committed;
}

}  // namespace engine

/*
 * Tests the SQLite-backed settings store against real files in a temporary folder. Values are
 * written through one store and mostly read back through a second one opened on the same path,
 * which shows that they reached the file. Damaged files are planted before opening and must be
 * moved aside unchanged, while an unusable location must lead to a store in memory. Later tests
 * cover nested transactions, work deferred until a transaction ends, and writes that fail part
 * way.
 */
#include "platform/store/SettingsStore.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "platform/log/Log.hpp"
#include "support/FailingDisk.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;
using testing_support::TempDir;

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The stream is a temporary, so the bytes are flushed and the file
// closed before the function returns. The parent folder must exist already.
void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Runs SQL on a store file behind the store's back, as another program or a damaged disk would.
void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // The text is copied first because the message belongs to SQLite and is freed on the next
    // line.
    std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    // Checked last, so the connection is closed even when the SQL fails. An ASSERT here leaves
    // this helper only, and the calling test runs on.
    ASSERT_EQ(code, SQLITE_OK) << text;
}

// Lists the main files that were moved aside. The -wal and -shm companions are left out so that
// one damaged store counts as one entry.
std::vector<fs::path> brokenFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("prefs.sqlite.broken-") &&
            !entry.path().filename().string().ends_with("-wal") &&
            !entry.path().filename().string().ends_with("-shm"))
            found.push_back(entry.path());
    return found;
}

class SettingsStoreTest : public ::testing::Test {
  protected:
    // The data folder is not made by the fixture. The store has to create it on opening, and tests
    // that plant a file first create it themselves.
    fs::path file() const { return dir / "data" / "prefs.sqlite"; }
    std::unique_ptr<SettingsStore> open() const { return SettingsStore::open(file()); }

    TempDir dir;
};

TEST_F(SettingsStoreTest, EverySetSurvivesAnExitWithoutClosing) {
    // The child process writes and quits, and the parent then reads what is left on disk.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = open();
        store->setString("Language", "tr");
        store->setInt("QualityLevel", 3);
        store->setFloat("Music", 0.4f);
        store->setString("Language", "en");
        // _exit skips destructors, so the store is never closed and nothing can be saved late. The
        // exit code carries the child's result, since a failed expectation there would not reach
        // the parent.
        _exit(store->persistent() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells a normal exit with code 0 from a crash or a store that was running in memory.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    auto store = open();
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->getString("Language"), "en");
    EXPECT_EQ(store->getInt("QualityLevel"), 3);
    EXPECT_EQ(store->getFloat("Music"), 0.4f);
}

std::string binaryIshBytes() {
    std::string bytes;
    // Starts at 1 to leave out the NUL byte. The 255 values that follow are not valid UTF-8 as a
    // whole.
    for (int byte = 1; byte < 256; ++byte)
        bytes += static_cast<char>(byte);
    return bytes + "\xff\xfe\xc3";  // ends inside a multi-byte sequence
}

// Each text serves once as a key and once as a value: key i holds text i + 1, and the last key
// wraps round to the first text. Quotes, SQL fragments, wildcards and parameter markers must
// therefore be plain data in both places.
TEST_F(SettingsStoreTest, KeysAndTextsRoundTripByteForByte) {
    const std::vector<std::string> texts = {
        "",
        "It's \"quoted\"",
        "'; DROP TABLE prefs; --",
        "\"); DELETE FROM prefs; --",
        "100%",
        "a_b%_",
        "?1 ?2 :name @x $y",
        "ığüşöçİĞÜŞÖÇ 🚗",
        std::string(200000, 'x') + "end",
        binaryIshBytes(),
    };
    {
        // The block closes this store, so the second half reads from the file.
        auto store = open();
        for (size_t i = 0; i < texts.size(); ++i) {
            store->setString(texts[i], texts[(i + 1) % texts.size()]);
            EXPECT_EQ(store->getString(texts[i], "default"), texts[(i + 1) % texts.size()]) << "key #" << i;
        }
    }
    auto reopened = open();
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_TRUE(reopened->hasKey(texts[i])) << "key #" << i;
        EXPECT_EQ(reopened->getString(texts[i], "default"), texts[(i + 1) % texts.size()]) << "key #" << i;
    }
}

TEST_F(SettingsStoreTest, NumbersRoundTripExactly) {
    const std::vector<int> ints = {0, -1, 750, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()};
    // Includes values that a detour through short decimal text or a cleanup of odd numbers would
    // change: 1e-38f is below the smallest normal float, and 0.1f + 0.2f has no short decimal
    // form.
    const std::vector<float> floats = {0.2f,
                                       -0.0f,
                                       1e-38f,
                                       0.1f + 0.2f,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::infinity()};
    {
        auto store = open();
        for (size_t i = 0; i < ints.size(); ++i)
            store->setInt("int" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < floats.size(); ++i)
            store->setFloat("float" + std::to_string(i), floats[i]);
    }
    auto store = open();
    for (size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(store->getInt("int" + std::to_string(i), 12345), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) {
        float read = store->getFloat("float" + std::to_string(i), 12345.0f);
        EXPECT_EQ(read, floats[i]);
        // -0.0f == 0.0f is true, so the equality check alone would miss a lost sign.
        EXPECT_EQ(std::signbit(read), std::signbit(floats[i]));
    }
}

TEST_F(SettingsStoreTest, MissingKeysGiveTheDefaultAndDeleteRemovesForGood) {
    {
        auto store = open();
        EXPECT_FALSE(store->hasKey("Sound"));
        EXPECT_EQ(store->getFloat("Sound", 1.0f), 1.0f);
        EXPECT_EQ(store->getInt("QualityLevel", 2), 2);
        EXPECT_EQ(store->getString("SteeringType", "SteeringWheel"), "SteeringWheel");
        EXPECT_FALSE(store->hasKey("Sound")) << "reading must not create a key";

        store->setFloat("Sound", 0.5f);
        store->setString("keep", "me");
        EXPECT_TRUE(store->hasKey("Sound"));
        store->deleteKey("Sound");
        // Deleting a key that was not stored must be harmless.
        store->deleteKey("never stored");
        EXPECT_FALSE(store->hasKey("Sound"));
        EXPECT_EQ(store->getFloat("Sound", 1.0f), 1.0f);
    }
    auto reopened = open();
    // Shows that the delete reached the file and was not just hidden in the open store.
    EXPECT_FALSE(reopened->hasKey("Sound"));
    EXPECT_EQ(reopened->getString("keep"), "me");
}

TEST_F(SettingsStoreTest, ASetReplacesTheValueAndItsKind) {
    auto store = open();
    store->setInt("QualityLevel", 1);
    store->setInt("QualityLevel", 3);
    EXPECT_EQ(store->getInt("QualityLevel"), 3);
    store->setString("QualityLevel", "high");
    EXPECT_EQ(store->getString("QualityLevel"), "high");
    // The kind was replaced together with the value. The int read gives the default -1 and not the
    // earlier 3.
    EXPECT_EQ(store->getInt("QualityLevel", -1), -1);
}

TEST_F(SettingsStoreTest, ReadingWithAnotherKindGivesTheDefaultAndLogsOnce) {
    auto store = open();
    store->setFloat("Music", 0.4f);
    store->setInt("QualityLevel", 2);
    store->setString("Language", "tr");

    engine::log::Capture capture;
    EXPECT_EQ(store->getInt("Music", 7), 7);
    EXPECT_EQ(store->getInt("Music", 7), 7);
    EXPECT_EQ(store->getString("QualityLevel", "none"), "none");
    EXPECT_EQ(store->getFloat("Language", 1.5f), 1.5f);
    // Same key as two lines above but read as another kind, so it is logged separately.
    EXPECT_EQ(store->getFloat("QualityLevel", 1.5f), 1.5f);

    EXPECT_TRUE(capture.contains("'Music' is stored as float, read as int"));
    EXPECT_TRUE(capture.contains("'QualityLevel' is stored as int, read as string"));
    EXPECT_TRUE(capture.contains("'Language' is stored as string, read as float"));
    // Five wrong reads give four lines: Music as int (twice, logged once), QualityLevel as string,
    // Language as float and QualityLevel as float. A line is thus kept per key and requested kind.
    EXPECT_EQ(capture.lines().size(), 4u) << "a repeated wrong read logs once";
    EXPECT_EQ(store->getFloat("Music"), 0.4f) << "the stored value is untouched";
}

TEST_F(SettingsStoreTest, DamagedValuesInAValidFileGiveTheDefaultAndNameTheKey) {
    // Creates the file and the prefs table. The returned store is destroyed at the end of the
    // statement, so the SQL below works on a closed file.
    open();
    runSql(file(),
           "INSERT INTO prefs VALUES('QualityLevel', 'int', 'three');"
           "INSERT INTO prefs VALUES('Huge', 'int', 99999999999);"
           "INSERT INTO prefs VALUES('Music', 'float', NULL);"
           "INSERT INTO prefs VALUES('Odd', 'bool', 1);");
    auto store = open();
    ASSERT_TRUE(store->persistent());
    engine::log::Capture capture;
    EXPECT_EQ(store->getInt("QualityLevel", 2), 2);
    // 99999999999 fits SQLite's 64-bit integer but exceeds the int maximum of 2147483647. It must
    // give the default and not a truncated number.
    EXPECT_EQ(store->getInt("Huge", 2), 2);
    EXPECT_EQ(store->getFloat("Music", 0.4f), 0.4f);
    // A kind the store does not know is reported as a mismatch, not as a damaged value.
    EXPECT_EQ(store->getInt("Odd", 5), 5);
    for (const char* key : {"'QualityLevel' has a damaged int value", "'Huge' has a damaged int value",
                            "'Music' has a damaged float value", "'Odd' is stored as bool, read as int"})
        EXPECT_TRUE(capture.contains(key)) << key;
    store->setInt("QualityLevel", 3);
    EXPECT_EQ(store->getInt("QualityLevel", 2), 3) << "a damaged value can be set again";
}

TEST_F(SettingsStoreTest, NotANumberIsNotStored) {
    auto store = open();
    store->setFloat("Sound", 0.7f);
    engine::log::Capture capture;
    store->setFloat("Sound", std::nanf(""));
    // The earlier 0.7 must survive: the refused write neither replaces nor deletes it.
    EXPECT_EQ(store->getFloat("Sound", 1.0f), 0.7f);
    EXPECT_TRUE(capture.contains("'Sound'"));
}

// One way to damage a store file. The name also becomes the last part of the test's name, so it
// must be unique and made of characters GoogleTest accepts.
struct DamagedFile {
    const char* name;
    // Puts the damaged file in place; returns text that must still be found in the moved-aside file.
    std::function<std::string(const fs::path&)> make;
};

class DamagedStoreTest : public SettingsStoreTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedStoreTest, IsMovedAsideKeptAndAFreshStoreStarts) {
    fs::create_directories(file().parent_path());
    std::string mark = GetParam().make(file());
    // Read after the damage is done and before the store opens, as the reference for the
    // moved-aside copy.
    const std::string before = readFile(file());

    engine::log::Capture capture;
    auto store = open();
    EXPECT_TRUE(store->persistent());
    EXPECT_FALSE(store->hasKey("Language"));
    store->setString("Language", "tr");
    // Opens a second store while the first is still open. It must find the new value and must not
    // take the fresh file for a damaged one, which the count of one aside file below confirms.
    EXPECT_EQ(open()->getString("Language"), "tr");

    auto aside = brokenFiles(file().parent_path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), before) << "the old file is kept as it was";
    // Guards the comparison above: equal files would prove little if the planted content had not
    // been there.
    EXPECT_NE(readFile(aside[0]).find(mark), std::string::npos);
    EXPECT_TRUE(capture.contains(file().string()));
    // The log has to name both the old and the new path, so that the kept file can be found.
    EXPECT_TRUE(capture.contains(aside[0].string()));
}

std::string randomBytes(const fs::path& file) {
    // A fixed seed produces the same bytes in every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes = "not a store:";
    for (int i = 0; i < 5000; ++i)
        bytes += static_cast<char>(random());
    writeFile(file, bytes);
    return "not a store:";
}

// A sound SQLite file without a prefs table. Opening it succeeds at the SQLite level, so the store
// has to look at the tables as well.
std::string otherDatabase(const fs::path& file) {
    runSql(file,
           "CREATE TABLE players(id INTEGER, name TEXT); INSERT INTO players VALUES(1, 'saved-player-row');");
    return "saved-player-row";
}

// Here the table name matches but the columns do not, so finding a table called prefs is not
// enough.
std::string prefsOfAnotherShape(const fs::path& file) {
    runSql(file, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('x', 'old-shape-row');");
    return "old-shape-row";
}

std::string damagedPages(const fs::path& file) {
    // With DELETE journaling the rows end up in the main file, which is the one overwritten below,
    // and not in a separate -wal file.
    runSql(file,
           "PRAGMA journal_mode=DELETE; CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
           "INSERT INTO prefs VALUES('Language', 'string', 'page-row');");
    std::string bytes = readFile(file);
    // Keep the header, scribble over the pages behind it.
    for (size_t i = 100; i < bytes.size(); ++i)
        if (i % 7 == 0) bytes[i] = static_cast<char>(0xA5);
    // The first 100 bytes are SQLite's file header and stay intact, so the file still looks like a
    // database. Behind them the bytes at 105, 112, 119 and so on are overwritten.
    writeFile(file, bytes);
    // The row's text may have been hit, so the mark comes from the untouched header.
    return "SQLite format 3";
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStoreTest,
                         ::testing::Values(DamagedFile{"RandomBytes", randomBytes},
                                           DamagedFile{"OtherDatabase", otherDatabase},
                                           DamagedFile{"PrefsOfAnotherShape", prefsOfAnotherShape},
                                           DamagedFile{"DamagedPages", damagedPages}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, EachDamagedFileGetsItsOwnAsideName) {
    fs::create_directories(file().parent_path());
    for (const char* content : {"first damaged file", "second damaged file", "third damaged file"}) {
        // From the second round on this overwrites the fresh store that the previous open() left
        // in place.
        writeFile(file(), content);
        open();
    }
    std::vector<std::string> kept;
    for (const auto& aside : brokenFiles(file().parent_path()))
        kept.push_back(readFile(aside));
    // Directory order is unspecified, so the contents are sorted before comparing. Three distinct
    // texts show that no aside file replaced an earlier one.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept,
              (std::vector<std::string>{"first damaged file", "second damaged file", "third damaged file"}));
}

TEST_F(SettingsStoreTest, AnUnwritableDataFolderRunsInMemory) {
    // A folder under a regular file cannot be made, not even by root.
    writeFile(dir / "plain-file", "x");
    const fs::path blocked = dir / "plain-file" / "sub" / "prefs.sqlite";

    engine::log::Capture capture;
    auto store = SettingsStore::open(blocked);
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(capture.contains((dir / "plain-file" / "sub").string()));
    EXPECT_TRUE(capture.contains("in memory"));

    store->setInt("QualityLevel", 3);
    store->setString("Language", "tr");
    EXPECT_EQ(store->getInt("QualityLevel"), 3);
    EXPECT_EQ(store->getString("Language"), "tr");
    // The file that stood in the way must not be removed or changed to make room.
    EXPECT_EQ(readFile(dir / "plain-file"), "x");
    // Taking the notice clears it, so the second call returns false.
    EXPECT_TRUE(store->takeFallbackNotice()) << "the player is to be told once";
    EXPECT_FALSE(store->takeFallbackNotice());
}

TEST_F(SettingsStoreTest, AReadOnlyStoreKeepsItsProgressInMemory) {
    // Root is not bound by the permission bits, so the folder would stay writable and the store
    // persistent.
    if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files anyway";
    open()->setInt("QualityLevel", 3);
    const std::string before = readFile(file());
    // Write permission is taken from the folder, not from the file. SQLite then cannot create its
    // journal files next to the database.
    fs::permissions(file().parent_path(), fs::perms::owner_read | fs::perms::owner_exec);

    auto store = open();
    EXPECT_FALSE(store->persistent());
    // The fallback starts from the saved values and not from an empty store.
    EXPECT_EQ(store->getInt("QualityLevel"), 3);
    store->setInt("QualityLevel", 1);
    EXPECT_EQ(store->getInt("QualityLevel"), 1);
    EXPECT_EQ(readFile(file()), before);
    // A store that can be read but not written is not damaged, so it must stay where it is.
    EXPECT_TRUE(brokenFiles(file().parent_path()).empty());
}

TEST_F(SettingsStoreTest, AFolderNamedLikeAnSqliteUriIsJustAFolder) {
    const fs::path oldCwd = fs::current_path();
    fs::current_path(dir.path());
    // Read as an SQLite URI, this path would ask for a database in memory and the value would be
    // gone after closing. It has to stay relative, because an absolute path would not begin with
    // "file:".
    const fs::path relative = fs::path("file:saves?mode=memory") / "prefs.sqlite";
    SettingsStore::open(relative)->setInt("QualityLevel", 3);
    auto reopened = SettingsStore::open(relative);
    // The working directory belongs to the whole process, so it is put back before the checks.
    fs::current_path(oldCwd);
    EXPECT_TRUE(reopened->persistent());
    EXPECT_EQ(reopened->getInt("QualityLevel"), 3);
    EXPECT_TRUE(fs::exists(dir / relative));
}

TEST(SettingsStoreDataDir, FollowsXdgDataHome) {
    struct Case {
        // No value means the variable is unset, which differs from being set to an empty text.
        std::optional<std::string> xdg;
        fs::path expected;
    };
    const std::string home = "/home/driver";
    const std::vector<Case> cases = {
        {"/data/xdg", "/data/xdg/redline-garage"},
        {std::nullopt, home + "/.local/share/redline-garage"},
        {"", home + "/.local/share/redline-garage"},
        {"relative/dir", home + "/.local/share/redline-garage"},
    };
    const char* oldHome = std::getenv("HOME");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the pointers from getenv may stop being valid when the environment
    // is changed below.
    std::string savedHome = oldHome ? oldHome : "", savedXdg = oldXdg ? oldXdg : "";
    setenv("HOME", home.c_str(), 1);
    for (const auto& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(SettingsStore::defaultDataDir(), c.expected) << c.xdg.value_or("(unset)");
    }
    // Restores the old value, or removes the variable if there was none, so later tests see the
    // same environment.
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
    oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
}

TEST_F(SettingsStoreTest, ATransactionStoresAllItsChangesOrNone) {
    // The ways a nested pair of transactions can end: both committed, both left, an exception,
    // just the inner left, or just the inner committed.
    enum class Ending { Commit, ScopeLeft, Exception, InnerLeft, InnerCommitOuterLeft };
    struct Case {
        Ending ending;
        bool stored;
    };
    for (const Case c :
         {Case{Ending::Commit, true}, Case{Ending::ScopeLeft, false}, Case{Ending::Exception, false},
          Case{Ending::InnerLeft, false}, Case{Ending::InnerCommitOuterLeft, false}}) {
        SCOPED_TRACE(static_cast<int>(c.ending));
        // Each case begins without a file, so nothing stored by the previous one can be mistaken
        // for its result.
        fs::remove_all(file().parent_path());
        auto store = open();
        store->setString("owned", "no");
        // Stays empty when the outer commit is not tried, so that "not asked" is kept apart from
        // "failed".
        std::optional<bool> committed;
        try {
            SettingsStore::Transaction outer(*store);
            store->setString("owned", "yes");
            {
                SettingsStore::Transaction inner(*store);
                store->setInt("money", 100);
                // Unwinding destroys the inner transaction and then the outer one, both
                // uncommitted.
                if (c.ending == Ending::Exception) throw std::runtime_error("failed half way");
                if (c.ending != Ending::InnerLeft) {
                    // An inner commit reports success but is not final. In the
                    // InnerCommitOuterLeft case the outer scope still undoes the change.
                    EXPECT_TRUE(inner.commit());
                }
            }
            // For InnerLeft the outer commit has to return false, because the abandoned inner part
            // spoils the whole transaction.
            if (c.ending == Ending::Commit || c.ending == Ending::InnerLeft) committed = outer.commit();
        } catch (const std::runtime_error&) {
        }
        if (committed) {
            EXPECT_EQ(*committed, c.stored);
        }
        auto reopened = open();
        // The open store and a newly opened one must agree, so a rollback has to reach both the
        // running store's view and the file.
        for (SettingsStore* reader : {store.get(), reopened.get()}) {
            EXPECT_EQ(reader->getString("owned"), c.stored ? "yes" : "no");
            EXPECT_EQ(reader->hasKey("money"), c.stored);
        }
        EXPECT_TRUE(store->setString("after", "x")) << "the store works on after a rollback";
    }
}

TEST_F(SettingsStoreTest, WhatWaitsForTheTransactionRunsOnceItEndsAndSeesTheSaveAsItStays) {
    auto store = open();
    store->setInt("money", 5);
    std::vector<int> seen;
    auto look = [&] { seen.push_back(store->getInt("money")); };
    {
        SettingsStore::Transaction outer(*store);
        SettingsStore::Transaction inner(*store);
        store->setInt("money", 7);
        store->whenSettled(look);
        // Committing the inner transaction settles nothing yet, so the callback keeps waiting.
        EXPECT_TRUE(inner.commit());
        EXPECT_TRUE(seen.empty());
    }
    // The outer scope ended without a commit. The callback ran after the rollback and read 5, not
    // the 7 that was set inside.
    EXPECT_EQ(seen, std::vector<int>{5}) << "rolled back, so the old value shows";
    store->whenSettled(look);
    EXPECT_EQ(seen, (std::vector<int>{5, 5})) << "outside a transaction it runs at once";
}

TEST_F(SettingsStoreTest, AFullDiskLeavesTheSaveAsItWasAndIsReported) {
    testing_support::FailingDisk disk;
    auto store = open();
    store->setString("owned", "no");
    store->setInt("money", 900);
    testing_support::atEveryPointOfFailure(
        disk,
        [&] {
            // Both changes belong to one purchase, so a failed write must not leave the item owned
            // with the money unspent, or the reverse.
            SettingsStore::Transaction purchase(*store);
            store->setString("owned", "yes");
            store->setInt("money", store->getInt("money") - 500);
            return purchase.commit();
        },
        [&](bool stored) {
            auto reader = open();
            EXPECT_EQ(reader->getString("owned"), stored ? "yes" : "no");
            // The file has to match what commit() reported: 900 - 500 = 400 after a success,
            // otherwise the untouched 900.
            EXPECT_EQ(reader->getInt("money"), stored ? 400 : 900);
        });

    disk.allowWrites(0);
    EXPECT_FALSE(store->setString("Language", "tr")) << "a single set reports the full disk too";
    // Writing is allowed again before reopening, so the check sees what the failed set left and
    // not a new disk error.
    disk.allowWrites(testing_support::FailingDisk::unlimited);
    EXPECT_FALSE(open()->hasKey("Language"));
}

TEST(SettingsStoreMemory, WorksWithoutAFile) {
    auto store = SettingsStore::openInMemory();
    // Not persistent, just like the fallback store, yet it has no notice to give, because no file
    // was asked for.
    EXPECT_FALSE(store->persistent());
    EXPECT_FALSE(store->takeFallbackNotice()) << "a store meant for memory lost no file";
    store->setFloat("Music", 0.25f);
    EXPECT_EQ(store->getFloat("Music"), 0.25f);
}

}  // namespace

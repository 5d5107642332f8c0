// The game, buying everything in the garage, is killed at many points of its run. Every save it leaves
// must open whole and be fair: the money is the start money less the prices of what is owned, and no car
// has an item fitted that is not owned.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/Encryption.hpp"
#include "platform/store/SettingsStore.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kStartMoney = 1'000'000;
constexpr const char* kMoneyKey = "104079552";

struct Goods {
    std::string id;
    int price = 0;
};

struct Category {
    std::string word;
    std::vector<Goods> items;
};

struct CarOnSale {
    Goods car;
    std::vector<Category> categories;
};

// The list in the content, the category word of the fitted-item key and the modification menu's button.
struct CategoryNames {
    const char* list;
    const char* word;
    const char* button;
};
constexpr CategoryNames kCategories[] = {
    {"paints", "paint", "paintButton"},    {"spoilers", "spoiler", "spoilerButton"},
    {"roofs", "roof", "roofButton"},       {"rims", "rim", "rimButton"},
    {"engines", "engine", "engineButton"}, {"handlings", "handling", "handlingButton"},
    {"brakes", "brake", "brakeButton"},    {"suspensions", "suspension", "suspensionButton"},
};

std::vector<CarOnSale> shippedGarage() {
    std::ifstream in(fs::path(REDLINE_SOURCE_RESOURCES) / "content" / "garage.json");
    const nlohmann::json content = nlohmann::json::parse(in);
    std::vector<CarOnSale> cars;
    for (const auto& car : content.at("cars")) {
        CarOnSale& sale = cars.emplace_back();
        sale.car = {car.at("id"), car.at("price")};
        for (const CategoryNames& names : kCategories) {
            Category& category = sale.categories.emplace_back();
            category.word = names.word;
            for (const auto& item : car.at(names.list))
                category.items.push_back({item.at("id"), item.at("price")});
        }
    }
    return cars;
}

// Into the garage; for every car: buy it, then every priced item of every category; then quit.
std::string buyEverythingScript(const std::vector<CarOnSale>& cars) {
    std::ostringstream script;
    double at = 6.0;  // the garage is up by then
    auto action = [&](const std::string& what) {
        script << at << " " << what << "\n";
        at += 0.05;
    };
    action("click garageButton");
    for (std::size_t c = 0; c < cars.size(); ++c) {
        if (c > 0) action("click nextButton");
        if (cars[c].car.price > 0) {
            action("click buyCarButton");
            action("click uiButtonPositive");
        }
        action("click modificationButton");
        for (std::size_t k = 0; k < cars[c].categories.size(); ++k) {
            action(std::string("click ") + kCategories[k].button);
            const std::vector<Goods>& items = cars[c].categories[k].items;
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (items[i].price == 0) continue;
                action("click ScrollViewItem" + std::to_string(i + 1));
                action("click buyButton");
            }
            action("click backButton");
        }
        action("click backButton");
    }
    action("quit");
    return script.str();
}

// A point to kill the game at, counted by the preloaded shim.
struct KillPoint {
    const char* variable;
    long at;
};

struct Run {
    fs::path dataDir;
    pid_t pid = -1;
    int status = 0;
};

void seedSave(const fs::path& dataDir) {
    auto store = engine::SettingsStore::openInFolder(dataDir);
    ASSERT_TRUE(store->persistent());
    store->setString(kMoneyKey, game::Encryption::Encrypt(std::to_string(kStartMoney)));
}

pid_t startGame(const fs::path& dataDir, const fs::path& script, KillPoint kill) {
    const std::string log = (dataDir / "run.log").string();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    std::freopen(log.c_str(), "w", stdout);
    dup2(fileno(stdout), STDERR_FILENO);
    setenv("LD_PRELOAD", REDLINE_KILL_SHIM, 1);
    setenv(kill.variable, std::to_string(kill.at).c_str(), 1);
    // The shim is not sanitized, so it comes before a sanitized game's runtime.
    setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
    execl(REDLINE_BINARY, REDLINE_BINARY, "--headless", "--ads", "none", "--script", script.c_str(),
          "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

std::map<std::string, std::string> storedTexts(sqlite3* db) {
    std::map<std::string, std::string> texts;
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE kind = 'string'", -1, &row, nullptr);
    while (sqlite3_step(row) == SQLITE_ROW)
        texts[reinterpret_cast<const char*>(sqlite3_column_text(row, 0))] =
            reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    sqlite3_finalize(row);
    return texts;
}

std::string integrity(sqlite3* db) {
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &row, nullptr);
    std::string result = sqlite3_step(row) == SQLITE_ROW
                             ? reinterpret_cast<const char*>(sqlite3_column_text(row, 0))
                             : "no answer";
    sqlite3_finalize(row);
    return result;
}

// What the save holds after a run: how many goods are owned and whether it is whole and fair.
int expectWholeAndFair(const fs::path& dataDir, const std::vector<CarOnSale>& cars) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open((dataDir / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(integrity(db), "ok");
    const std::map<std::string, std::string> texts = storedTexts(db);
    sqlite3_close(db);

    auto owned = [&](const Goods& goods) {
        const auto record = texts.find(goods.id);
        return goods.price == 0 ||
               (record != texts.end() && game::Encryption::Decrypt(record->second) == "Purchased");
    };
    long spent = 0;
    int ownedCount = 0;
    auto count = [&](const Goods& goods) {
        if (!owned(goods)) return;
        spent += goods.price;
        ownedCount += goods.price > 0;
    };
    for (const CarOnSale& sale : cars) {
        count(sale.car);
        for (const Category& category : sale.categories) {
            for (const Goods& item : category.items)
                count(item);
            const auto fitted = texts.find(sale.car.id + category.word);
            if (fitted == texts.end()) continue;
            bool fittedOwned = false;
            for (const Goods& item : category.items)
                fittedOwned = fittedOwned || (item.id == fitted->second && owned(item));
            EXPECT_TRUE(fittedOwned) << sale.car.id << " has " << fitted->second
                                     << " fitted without owning it";
        }
    }
    const auto money = texts.find(kMoneyKey);
    EXPECT_NE(money, texts.end());
    if (money != texts.end()) {
        EXPECT_EQ(game::Encryption::Decrypt(money->second), std::to_string(kStartMoney - spent))
            << ownedCount << " goods owned for " << spent;
    }

    auto store = engine::SettingsStore::openInFolder(dataDir);
    EXPECT_TRUE(store->persistent()) << "the game's own store opens the save as it is";
    return ownedCount;
}

std::string readLog(const fs::path& dataDir) {
    std::ifstream in(dataDir / "run.log");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Kills the game at every `stride`-th point counted by `variable`, a few runs at a time, until a run gets
// to the end of the script. Returns how many runs were killed.
int killAlongTheRun(const char* variable, long stride, const std::vector<CarOnSale>& cars,
                    const testing_support::TempDir& dir, const fs::path& script, int everything) {
    constexpr int kAtOnce = 4;
    int killed = 0;
    for (long first = 1; first < 100000; first += kAtOnce * stride) {
        std::vector<Run> runs(kAtOnce);
        for (int r = 0; r < kAtOnce; ++r) {
            const long at = first + r * stride;
            runs[r].dataDir = dir / (std::string(variable) + "-" + std::to_string(at));
            seedSave(runs[r].dataDir);
            runs[r].pid = startGame(runs[r].dataDir, script, {variable, at});
        }
        bool reachedTheEnd = false;
        for (Run& run : runs) {
            waitpid(run.pid, &run.status, 0);
            SCOPED_TRACE(run.dataDir.filename().string());
            const bool wasKilled = WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL;
            const bool finished = WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
            EXPECT_TRUE(wasKilled || finished) << "status " << run.status << "\n" << readLog(run.dataDir);
            const int owned = expectWholeAndFair(run.dataDir, cars);
            killed += wasKilled;
            if (finished) {
                EXPECT_EQ(owned, everything) << "the script buys everything\n" << readLog(run.dataDir);
                reachedTheEnd = true;
            }
        }
        if (reachedTheEnd || testing::Test::HasFailure()) break;
    }
    return killed;
}

TEST(SaveCrash, EverySaveLeftByAKilledGameIsWholeAndFair) {
    const std::vector<CarOnSale> cars = shippedGarage();
    int everything = 0;
    for (const CarOnSale& sale : cars) {
        everything += sale.car.price > 0;
        for (const Category& category : sale.categories)
            for (const Goods& item : category.items)
                everything += item.price > 0;
    }
    testing_support::TempDir dir;
    const fs::path script = dir / "buy-everything.txt";
    std::ofstream(script) << buyEverythingScript(cars);

    // Just after a commit, at odd and even commits in turn; and in the middle of one.
    const int afterCommits = killAlongTheRun("REDLINE_KILL_AFTER_SYNC", 19, cars, dir, script, everything);
    const int inCommits = killAlongTheRun("REDLINE_KILL_BEFORE_WRITE", 71, cars, dir, script, everything);
    EXPECT_GE(afterCommits, 6);
    EXPECT_GE(inCommits, 6);
}

}  // namespace

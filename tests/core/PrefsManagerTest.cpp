/*
 * Exercises the saved money and the active car's id against a real settings store in a temporary
 * folder. Money goes through the scrambler on its way to the store and back, and a listener is
 * told about changes once they are final, while the car id is stored plain and filled in from a
 * source function on first reading. Text that cannot be read as money must give zero and a log
 * entry without being overwritten.
 */
#include "core/PrefsManager.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "core/Encryption.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "support/TempDir.hpp"

namespace {

using game::Encryption;
using game::PrefsManager;

constexpr const char* moneyKey = "104079552";

// The source and the listener are static in PrefsManager and outlive a test, while the lambdas set
// here capture the test's local variables. TearDown therefore clears both, or a later change of
// money would call into a dead stack frame.
class PrefsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::installSettings(engine::SettingsStore::openInFolder(dir.path())); }
    void TearDown() override {
        PrefsManager::setFirstCarIdSource({});
        PrefsManager::setMoneyChangedListener({});
        engine::resetServices();
    }
    engine::SettingsStore& store() { return engine::settings(); }

    testing_support::TempDir dir;
};

TEST_F(PrefsManagerTest, MoneyIsStoredScrambledAndTheDisplayRefreshes) {
    int refreshes = 0;
    PrefsManager::setMoneyChangedListener([&] {
        ++refreshes;
        // Checked inside the listener, so the new value must already be readable when the call
        // arrives.
        EXPECT_EQ(PrefsManager::money(), 750) << "the display reads the new value";
    });
    PrefsManager::setMoney(750);

    const std::string stored = store().getString(moneyKey);
    // Three digits and 1 + 2 + 3 fillers make 9.
    EXPECT_EQ(stored.size(), 9u);
    EXPECT_EQ(stored.find("750"), std::string::npos);
    EXPECT_EQ(Encryption::Decrypt(stored), "750");
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(PrefsManager::money(), 750);
}

TEST_F(PrefsManagerTest, AddingMoneyStopsAtTheEndsOfTheRangeInsteadOfWrapping) {
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    struct Case {
        int money;
        int amount;
        int after;
    };
    // The cases sit around the edge: most - 2000 + 2000 lands exactly on the maximum, and most -
    // 1999 + 2000 would be one past it and stays there. At the other end, least + 10 - 500 stops
    // at least.
    for (const Case c : {Case{most - 2001, 2000, most - 1}, Case{most - 2000, 2000, most},
                         Case{most - 1999, 2000, most}, Case{most, 2000, most}, Case{most, most, most},
                         Case{0, -500, -500}, Case{least + 10, -500, least}}) {
        SCOPED_TRACE(testing::Message() << c.money << " + " << c.amount);
        EXPECT_EQ(PrefsManager::saturatingSum(c.money, c.amount), c.after);
        PrefsManager::setMoney(c.money);
        EXPECT_TRUE(PrefsManager::addMoney(c.amount));
        EXPECT_EQ(PrefsManager::money(), c.after);
    }
}

TEST_F(PrefsManagerTest, MoneyAndWhatGoesWithItAreOneCommitAndTheDisplayShowsWhatStays) {
    PrefsManager::setMoney(100);
    std::vector<int> shown;
    PrefsManager::setMoneyChangedListener([&] { shown.push_back(PrefsManager::money()); });
    EXPECT_TRUE(PrefsManager::addMoney(50, [&] { store().setString("won", "yes"); }));
    EXPECT_EQ(shown, std::vector<int>{150});
    {
        // addMoney commits inside this transaction, yet the outer one decides. Leaving the block
        // without a commit undoes both the 25 and "twice", and the listener then runs once more
        // and shows 150, the amount that stayed.
        engine::SettingsStore::Transaction outer(store());
        EXPECT_TRUE(PrefsManager::addMoney(25, [&] { store().setString("won", "twice"); }));
        EXPECT_EQ(shown, std::vector<int>{150}) << "nothing shows before the outer change ends";
    }  // left without a commit
    EXPECT_EQ(shown, (std::vector<int>{150, 150}));
    EXPECT_EQ(store().getString("won"), "yes");
}

TEST_F(PrefsManagerTest, MoneyRoundTripsThroughTheStore) {
    for (int value : {0, 1, -1, 20, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        PrefsManager::setMoney(value);
        EXPECT_EQ(PrefsManager::money(), value);
    }
    PrefsManager::setMoney(1234);
    // A second store opened on the same folder has to take the value from disk, not from the first
    // store's memory.
    engine::installSettings(engine::SettingsStore::openInFolder(dir.path()));
    EXPECT_EQ(PrefsManager::money(), 1234);
}

TEST_F(PrefsManagerTest, MoneyOnAFreshStoreIsZeroAndCreatesNoKey) {
    EXPECT_EQ(PrefsManager::money(), 0);
    EXPECT_FALSE(store().hasKey(moneyKey));
}

TEST_F(PrefsManagerTest, MoneyThatIsNotAScrambledNumberReadsZeroAndIsKept) {
    // Reading is strict: trailing letters, a fraction and a leading space are refused, and
    // 99999999999 is above the int maximum of 2147483647.
    const std::vector<std::string> plains = {"12abc", "", "1.5", " 5", "99999999999", "Purchased"};
    for (const std::string& plain : plains) {
        const std::string scrambled = Encryption::Encrypt(plain);
        store().setString(moneyKey, scrambled);
        engine::log::Capture capture;
        EXPECT_EQ(PrefsManager::money(), 0) << plain;
        EXPECT_TRUE(capture.contains(moneyKey)) << plain;
        EXPECT_TRUE(capture.contains(store().file().string())) << plain;
        EXPECT_EQ(store().getString(moneyKey), scrambled) << "reading must not replace the stored text";
    }
}

TEST_F(PrefsManagerTest, MoneyStoredWithAnotherKindReadsZero) {
    store().setInt(moneyKey, 750);
    engine::log::Capture capture;
    EXPECT_EQ(PrefsManager::money(), 0);
    EXPECT_TRUE(capture.contains(moneyKey));
}

TEST_F(PrefsManagerTest, ActiveCarIdStartsAtTheGaragesFirstCarAndKeepsIt) {
    std::vector<std::string> carList = {"12", "7", "31"};
    PrefsManager::setFirstCarIdSource([&] { return carList.front(); });

    EXPECT_EQ(PrefsManager::ActiveCarId(), "12");
    EXPECT_EQ(store().getString("ActiveCarID"), "12");
    // The id was stored by the first reading, so a new front entry in the list no longer changes
    // the answer.
    carList = {"7", "31"};
    EXPECT_EQ(PrefsManager::ActiveCarId(), "12");

    PrefsManager::setActiveCarId("31");
    EXPECT_EQ(store().getString("ActiveCarID"), "31") << "stored plain";
    EXPECT_EQ(PrefsManager::ActiveCarId(), "31");
}

TEST_F(PrefsManagerTest, ActiveCarIdWithoutAGarageListStoresNothing) {
    // Covers both ways of having no car: no source set, and a source that returns an empty id.
    // Neither may leave a key behind, so a later reading can still pick up the first car.
    for (const std::function<std::string()>& source :
         {std::function<std::string()>{}, std::function<std::string()>([] { return std::string(); })}) {
        PrefsManager::setFirstCarIdSource(source);
        engine::log::Capture capture;
        EXPECT_EQ(PrefsManager::ActiveCarId(), "");
        EXPECT_TRUE(capture.contains("ActiveCarID"));
        EXPECT_FALSE(store().hasKey("ActiveCarID"));
    }
}

}  // namespace

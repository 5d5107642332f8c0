/*
 * Exercises buying, owning and fitting garage items against a real settings store. Buy consults
 * ownership first and money second, then writes a scrambled record under the item's id and takes
 * the price. Fitted items live under separate keys made of car id and category, so owning and
 * using are independent. The tests plant or read raw store values to pin the save format, and one
 * repeats a purchase on a failing disk to show that record, money and fitting are saved together
 * or not at all.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/Encryption.hpp"
#include "core/PrefsManager.hpp"
#include "garage/Car.hpp"
#include "garage/CarProperties.hpp"
#include "garage/UpgradeItems.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "support/EngineFixture.hpp"
#include "support/FailingDisk.hpp"
#include "support/TempDir.hpp"

namespace {

using game::Encryption;
using game::PrefsManager;
using game::PurchaseResult;

class PurchaseTest : public testing_support::EngineFixture {
  protected:
    ~PurchaseTest() override { engine::resetServices(); }
    // Looks the store up on every call, because tests replace it through resetServices or
    // installSettings and a kept reference would go stale.
    engine::SettingsStore& store() { return engine::settings(); }

    // The id is fixed, so all brakes made here share one ownership record.
    static game::Brake brake(int price) {
        game::Brake item;
        item.id = "test_brake";
        item.price = price;
        return item;
    }
};

TEST_F(PurchaseTest, BuyChecksOwnershipAndMoneyThenStoresTheRecordAndTakesThePrice) {
    struct Case {
        int money;
        int price;
        bool boughtBefore;
        PurchaseResult result;
        int moneyAfter;
        bool recordAfter;
    };
    // The rows cover exact money (500 - 500 = 0), change left over (900 - 500 = 400), one unit
    // short, a repeat purchase that costs nothing, and a free item. The free item counts as owned
    // without a record, so buying it writes none.
    const Case cases[] = {
        {500, 500, false, PurchaseResult::PurchaseSuccessful, 0, true},
        {900, 500, false, PurchaseResult::PurchaseSuccessful, 400, true},
        {499, 500, false, PurchaseResult::DeficientMoney, 499, false},
        {900, 500, true, PurchaseResult::AlreadyPurchased, 900, true},
        {900, 0, false, PurchaseResult::AlreadyPurchased, 900, false},
    };
    for (const Case& c : cases) {
        // Drops the record and money of the previous case, which used the same item id.
        engine::resetServices();
        const game::Brake item = brake(c.price);
        if (c.boughtBefore) store().setString(item.id, Encryption::Encrypt("Purchased"));
        PrefsManager::setMoney(c.money);
        SCOPED_TRACE(testing::Message() << "money " << c.money << " price " << c.price);
        EXPECT_EQ(item.Buy(), c.result);
        EXPECT_EQ(PrefsManager::money(), c.moneyAfter);
        EXPECT_EQ(store().hasKey(item.id), c.recordAfter);
        EXPECT_EQ(item.purchased(), c.price == 0 || c.recordAfter);
    }
}

// Ownership, money and the fitting that goes with the purchase: all stored, or a reported failure that
// leaves the save as it was, wherever the disk fills up.
TEST_F(PurchaseTest, ABuyThatCannotBeSavedChangesNothingAndSaysSo) {
    testing_support::TempDir dir;
    testing_support::FailingDisk disk;
    engine::installSettings(engine::SettingsStore::openInFolder(dir.path()));
    store().setString("coupebrake", "stock_brake");
    PrefsManager::setMoney(900);
    const game::Brake item = brake(500);
    // Lives outside the action so that the check can read the outcome of the latest attempt.
    std::optional<PurchaseResult> result;
    testing_support::atEveryPointOfFailure(
        disk,
        [&] {
            // The fitting is written inside Buy's callback, which makes it part of the same save
            // as the record and the money. Written after Buy returned, it could fail on its own.
            result = item.Buy([&] { store().setString("coupebrake", item.id); });
            return result == PurchaseResult::PurchaseSuccessful;
        },
        [&](bool stored) {
            EXPECT_EQ(result, stored ? PurchaseResult::PurchaseSuccessful : PurchaseResult::SaveFailed);
            // A second store opened on the folder shows what reached the disk, while the money and
            // purchased() checks below ask the live store. Both must agree after a failure.
            auto reader = engine::SettingsStore::openInFolder(dir.path());
            EXPECT_EQ(reader->hasKey(item.id), stored);
            EXPECT_EQ(reader->getString("coupebrake"), stored ? item.id : "stock_brake");
            EXPECT_EQ(PrefsManager::money(), stored ? 400 : 900);
            EXPECT_EQ(item.purchased(), stored);
        });
    // Pins the numeric value, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(PurchaseResult::SaveFailed), 4);
    // The locals are destroyed when this body ends, before the fixture's destructor gets to reset
    // the services.
    engine::installSettings(nullptr);  // closed while the disk is there
}

TEST_F(PurchaseTest, TheOwnershipRecordIsScrambledDifferentlyEachTime) {
    PrefsManager::setMoney(1000);
    game::Paint first, second;
    // The price must not be 0, as a free item would be reported as already purchased and leave no
    // record to compare.
    first.price = second.price = 100;
    ASSERT_NE(first.id, second.id) << "records made without content get distinct ids";
    EXPECT_EQ(first.Buy(), PurchaseResult::PurchaseSuccessful);
    EXPECT_EQ(second.Buy(), PurchaseResult::PurchaseSuccessful);
    const std::string a = store().getString(first.id), b = store().getString(second.id);
    EXPECT_NE(a, "Purchased");
    // Equal plain text gives different stored text, so records can't be compared directly and have
    // to be decrypted first.
    EXPECT_NE(a, b);
    EXPECT_EQ(Encryption::Decrypt(a), "Purchased");
    EXPECT_EQ(Encryption::Decrypt(b), "Purchased");
}

TEST_F(PurchaseTest, ARecordThatDoesNotUnscrambleToPurchasedIsNotOwnership) {
    const game::Brake item = brake(300);
    // Unscrambled text, an empty value, the wrong letter case and a valid record with one
    // character added. The item has a price, so ownership rests on the record alone.
    for (const std::string& stored :
         {std::string("Purchased"), std::string(), Encryption::Encrypt("purchased"),
          Encryption::Encrypt("Purchased") + "x"}) {
        store().setString(item.id, stored);
        EXPECT_FALSE(item.purchased()) << stored;
    }
    // The same key with a proper record flips the answer, which shows that the stored values
    // caused the refusals.
    store().setString(item.id, Encryption::Encrypt("Purchased"));
    EXPECT_TRUE(item.purchased());
}

// The key is the car id followed by the category, here "coupe" + "rim", and the value must match
// the item id including letter case.
TEST_F(PurchaseTest, UsedComparesTheFittedKeyOfTheItemsOwnCategoryExactly) {
    game::Rim rim;
    rim.id = "rim_a";
    EXPECT_FALSE(rim.used("coupe")) << "no fitted key yet";
    store().setString("coupepaint", "rim_a");
    EXPECT_FALSE(rim.used("coupe")) << "another category's key";
    store().setString("couperim", "RIM_A");
    EXPECT_FALSE(rim.used("coupe"));
    store().setString("couperim", "rim_a");
    EXPECT_TRUE(rim.used("coupe"));
}

TEST_F(PurchaseTest, AirHeightsAreStoredScrambledPerCarAndReadBackSafely) {
    game::Suspension air;
    air.id = "air";
    air.carId = "coupe";
    air.air = true;
    // Differs from the 0.2 default, so each result tells whether it came from the fixed height or
    // the air setting.
    air.frontSuspensionHeight = air.rearSuspensionHeight = 0.1f;
    EXPECT_FLOAT_EQ(air.airFrontHeight(), 0.2f) << "fresh install";
    EXPECT_FLOAT_EQ(air.airRearHeight(), 0.2f);
    EXPECT_FALSE(store().hasKey("aircoupe0")) << "reading writes nothing";

    air.setAirFrontHeight(0.125f);
    air.setAirRearHeight(0.05f);
    // The key joins item id, car id and an axle digit, 0 for front and 1 for rear: "air" + "coupe"
    // + "0".
    EXPECT_NE(store().getString("aircoupe0"), "0.125");
    EXPECT_EQ(Encryption::Decrypt(store().getString("aircoupe0")), "0.125");
    EXPECT_EQ(Encryption::Decrypt(store().getString("aircoupe1")), "0.05");
    EXPECT_FLOAT_EQ(air.airFrontHeight(), 0.125f);
    EXPECT_FLOAT_EQ(air.airRearHeight(), 0.05f);

    engine::log::Capture capture;
    // Both values unscramble properly, so what is tested is the number inside: "high" can't be
    // read as one and is logged with its key, while "7" is a number but out of range.
    store().setString("aircoupe0", Encryption::Encrypt("high"));
    store().setString("aircoupe1", Encryption::Encrypt("7"));
    EXPECT_FLOAT_EQ(air.airFrontHeight(), 0.2f) << "not a number: the default";
    EXPECT_TRUE(capture.contains("aircoupe0"));
    EXPECT_FLOAT_EQ(air.airRearHeight(), 0.2f) << "kept within the travel";

    // The copy keeps the ids and therefore the stored keys. Just the air flag differs, and it
    // alone decides whether they are consulted.
    game::Suspension fixed = air;
    fixed.air = false;
    EXPECT_FLOAT_EQ(fixed.airFrontHeight(), 0.1f) << "no air: the fixed heights whatever is stored";
    EXPECT_FLOAT_EQ(fixed.airRearHeight(), 0.1f);
}

TEST_F(PurchaseTest, ACarIsBoughtUnderTheIdOfItsPropertiesAndUsedOnlyWhenOwned) {
    engine::GameObject& object = engine::GameObject::create("van");
    // The record goes under this carId, while "CAR_VAN" never serves as a key.
    object.addComponent<game::CarProperties>().carId = "van";
    const game::Car car{2000, object, "CAR_VAN"};
    PrefsManager::setActiveCarId("coupe");
    car.Use();
    EXPECT_EQ(PrefsManager::ActiveCarId(), "coupe") << "not owned";

    PrefsManager::setMoney(2500);
    // Takes 2000 of the 2500, leaving 500, and the second attempt below charges nothing.
    EXPECT_EQ(car.Buy(), PurchaseResult::PurchaseSuccessful);
    EXPECT_EQ(Encryption::Decrypt(store().getString("van")), "Purchased");
    EXPECT_EQ(PrefsManager::money(), 500);
    EXPECT_EQ(car.Buy(), PurchaseResult::AlreadyPurchased);
    car.Use();
    EXPECT_EQ(store().getString("ActiveCarID"), "van") << "plain id";

    const game::Car free{0, object, "CAR_VAN"};
    // Without the record left by the purchase above, ownership can come only from the price of 0.
    store().deleteKey("van");
    EXPECT_TRUE(free.purchased());
    EXPECT_EQ(free.Buy(), PurchaseResult::AlreadyPurchased);
}

}  // namespace

#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace game {

enum class PurchaseStatus { UnPurchased = 0, Purchased = 1 };

enum class PurchaseResult {
    PurchaseSuccessful = 0,
    DeficientMoney = 1,
    AlreadyPurchased = 2,
    ProductNotFound = 3,
    // The save could not be written; nothing changed.
    SaveFailed = 4
};

// The ownership record of a car or an item, stored scrambled under its own id.
namespace purchase {

// Free goods are owned without a record; a record that does not unscramble to "Purchased" is not ownership.
bool owned(std::string_view id, int price);
// Checks ownership and money, then stores the record, what `alongWith` stores (fitting the item) and
// takes the price, all in one commit.
PurchaseResult buy(std::string_view id, int price, const std::function<void()>& alongWith = {});

}  // namespace purchase

// Id of a record made without content: distinct for every record made in this run.
std::string defaultRecordId();

}  // namespace game

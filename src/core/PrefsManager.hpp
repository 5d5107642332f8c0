#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/SaveKeys.hpp"

namespace game {

// The two global values of the save: the player's money (stored scrambled) and the car the player drives.
// Everything is read from and written to the settings store on each access.
class PrefsManager {
  public:
    PrefsManager() = delete;

    // 0 when nothing is stored yet (nothing is written then) or when the stored text is not scrambled money.
    static int money();
    // False when the save could not be written. The money display refreshes once the change is settled.
    static bool setMoney(int value);
    // Every change of money goes through here: adds `amount` (a price is negative), saturating at the
    // ends of the int range, together with what `alongWith` stores (the ownership record, the status of
    // what was won), in one commit. False when the save could not be written; then nothing changed.
    static bool addMoney(int amount, const std::function<void()>& alongWith = {});
    static int saturatingSum(int money, int amount);

    // On first read stores the garage's first car; "" (and nothing stored) when the garage is not there.
    static std::string ActiveCarId();
    static void setActiveCarId(std::string value);

    // The garage hands in its car list's first carId while it exists (an empty function when it goes).
    static void setFirstCarIdSource(std::function<std::string()> source);
    // The menu's money display, refreshed after every money set while it exists.
    static void setMoneyChangedListener(std::function<void()> listener);

  private:
    static constexpr std::string_view MONEY_KEY = SaveKeys::kMoney;
    static constexpr std::string_view ACTIVE_CAR_KEY = SaveKeys::kActiveCar;
};

}  // namespace game

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/SaveKeys.hpp"
#include "garage/Purchase.hpp"
#include "garage/UpgradeCategory.hpp"
#include "platform/math/Vector.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Object.hpp"
#include "vehicle/CarConfig.hpp"

namespace game {

// What every upgrade item has: its id (the key of its ownership record), its price and its purchase.
struct UpgradeItem {
    std::string id = defaultRecordId();
    int price = 0;

    bool purchased() const { return purchase::owned(id, price); }
    // `alongWith` stores what goes with the purchase in its commit (fitting the item).
    PurchaseResult Buy(const std::function<void()>& alongWith = {}) const {
        return purchase::buy(id, price, alongWith);
    }

  protected:
    // Whether the fitted-item key of `carId` for `category` holds this item's id.
    bool fittedTo(std::string_view carId, std::string_view category) const;
};

// Adds `used`, which reads the fitted-item key of the item's own category word.
template <class Self>
struct CategoryItem : UpgradeItem {
    bool used(std::string_view carId) const { return fittedTo(carId, categoryOf<Self>().word); }
};

// An item with a model on the car names its model member `model`.
template <class T>
concept ModelledItem = requires {
    T::model;
};

// A model on the car that fitting the item shows: found by name under the car when the car is fitted.
struct ItemModel {
    std::string name;  // empty: the item has no model (a bare roof, no spoiler)
    engine::Ref<engine::GameObject> object;
};

struct Paint : CategoryItem<Paint> {
    engine::Color color = engine::Color::white();
};

struct Spoiler : CategoryItem<Spoiler> {
    std::string image;  // sprite shown in the modification menu
    ItemModel spoiler;
    static constexpr ItemModel Spoiler::*model = &Spoiler::spoiler;
};

struct Roof : CategoryItem<Roof> {
    std::string image;
    ItemModel roof;
    static constexpr ItemModel Roof::*model = &Roof::roof;
};

struct Rim : CategoryItem<Rim> {
    std::string image;
    ItemModel rim;  // sits on the front-left wheel; the other wheels get copies
    static constexpr ItemModel Rim::*model = &Rim::rim;
    int materialIndex = 0;
    float radius = 0.0f;
    std::vector<Paint> paints;
};

struct Engine : CategoryItem<Engine> {
    std::string image;
    int torque = 0;
    Gear gear;
};

struct Handling : CategoryItem<Handling> {
    std::string image;
    float roadGrip = 0.0f;
};

struct Brake : CategoryItem<Brake> {
    std::string image;
    int brakeForce = 0;
};

struct Suspension : CategoryItem<Suspension> {
    std::string carId;  // only makes the air-height keys unique per car
    std::string image;
    bool air = false;
    float frontSuspensionHeight = 0.0f;
    float rearSuspensionHeight = 0.0f;

    // The heights the air suspension is set to; the fixed ones when it has no air.
    float airFrontHeight() const;
    void setAirFrontHeight(float value) const;
    float airRearHeight() const;
    void setAirRearHeight(float value) const;

  private:
    float storedHeight(SaveKeys::End end, float fixed) const;
    void storeHeight(SaveKeys::End end, float value) const;
};

}  // namespace game

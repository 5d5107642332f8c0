#pragma once

#include <string>

#include "garage/Purchase.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Object.hpp"

namespace game {

class CarProperties;

// A car on sale in the garage. Its identity is the carId of the car properties on `car`.
struct Car {
    int price = 0;
    engine::Ref<engine::GameObject> car;
    // The language key of its name; "" shows the id.
    std::string nameKey;

    CarProperties* properties() const;
    // "" (with a log line) when the car or its properties are gone.
    std::string getId() const;
    bool purchased() const;
    PurchaseResult Buy() const;
    // Makes an owned car the one the player drives.
    void Use() const;

    void references(engine::ReferenceVisitor& visit) { visit(car); }
};

}  // namespace game

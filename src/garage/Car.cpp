#include "garage/Car.hpp"

#include "core/PrefsManager.hpp"
#include "garage/CarProperties.hpp"
#include "platform/log/Log.hpp"

namespace game {

CarProperties* Car::properties() const {
    return car ? car->getComponent<CarProperties>() : nullptr;
}

std::string Car::getId() const {
    if (const CarProperties* own = properties()) return own->carId;
    engine::log::warning("Car: no car properties on the garage car; it has no id");
    return {};
}

bool Car::purchased() const {
    const std::string id = getId();
    return price == 0 || (!id.empty() && purchase::owned(id, price));
}

PurchaseResult Car::Buy() const {
    const std::string id = getId();
    // Without an id there is no key to keep the purchase under, so nothing is sold.
    if (id.empty() && price != 0) return PurchaseResult::ProductNotFound;
    return purchase::buy(id, price);
}

void Car::Use() const {
    if (purchased()) PrefsManager::setActiveCarId(getId());
}

}  // namespace game

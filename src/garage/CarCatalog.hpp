#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "garage/CarProperties.hpp"
#include "garage/GarageContent.hpp"
#include "vehicle/CarContent.hpp"

namespace game {

// The cars the garage sells, in showroom order: each with its upgrades (content/garage) and its physics
// (content/cars, under the same id). A garage car without physics is left out with a log line.
class CarCatalog {
  public:
    static CarCatalog load(std::string_view garagePath = "content/garage",
                           std::string_view carsPath = "content/cars");
    static CarCatalog from(GarageContent garage, CarContentList physics);

    const std::vector<GarageCar>& cars() const { return garage_.cars; }
    const GarageCar* find(std::string_view id) const { return garage_.find(id); }
    const CarContent* physics(std::string_view id) const { return physics_.find(id); }
    // Lines of both files and of the cross-check.
    const std::vector<std::string>& errors() const { return errors_; }

    // "" when the catalog is empty.
    std::string firstCarId() const;
    // Lets ActiveCarId fall back to this catalog's first car; the id is copied, so the catalog may go.
    void installFirstCarIdSource() const;

  private:
    GarageContent garage_;
    CarContentList physics_;
    std::vector<std::string> errors_;
};

// Adds the car properties of a garage car to a car made from its physics content, which must not be
// awake yet (assembleCar leaves it inactive): binds the item models found under the car by their
// names, and paints `body`. The fitted items are applied before the car's first frame.
CarProperties& fitCarProperties(CarMovement& car, const GarageCar& content,
                                std::vector<engine::Ref<engine::MeshRenderer>> body = {});

}  // namespace game

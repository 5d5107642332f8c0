/*
 * Joins the garage's car list with the physics content by id and builds a car's properties from a
 * garage entry. Cars without physics are dropped while joining, so the first car id offered to the
 * save is one that can be driven. Fitting copies the item lists onto the car and ties their models
 * to objects below it.
 */
#include "garage/CarCatalog.hpp"

#include "core/PrefsManager.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/GameObject.hpp"

namespace game {
namespace {

template <ModelledItem T>
void bindModels(std::vector<T>& items, const engine::Transform& car) {
    for (T& item : items) {
        ItemModel& bound = item.*T::model;
        // An item without a model name is valid and stays unbound, with no warning.
        if (bound.name.empty()) continue;
        engine::Transform* found = car.find(bound.name);
        // A name that resolves to the car itself would hide the whole car with the item.
        if (found && found != &car)
            bound.object = found->gameObject();
        else
            engine::log::warning("CarProperties '" + car.gameObject().name() + "': no model '" + bound.name +
                                 "' for " + std::string(categoryOf<T>().word) + " '" + item.id + "'");
    }
}

}  // namespace

CarCatalog CarCatalog::load(std::string_view garagePath, std::string_view carsPath) {
    return from(loadGarageContent(garagePath), loadCarContent(carsPath));
}

CarCatalog CarCatalog::from(GarageContent garage, CarContentList physics) {
    CarCatalog catalog;
    catalog.errors_ = garage.errors;
    catalog.errors_.insert(catalog.errors_.end(), physics.errors.begin(), physics.errors.end());
    // Must run before `physics` is moved from. The remaining cars keep their order: with garage
    // cars 1, 2, 3 and physics for 2 and 3, firstCarId() gives "2".
    std::erase_if(garage.cars, [&](const GarageCar& car) {
        if (physics.find(car.id)) return false;
        catalog.errors_.push_back("garage car '" + car.id +
                                  "' has no physics content of the same id; left out");
        engine::log::error(catalog.errors_.back());
        return true;
    });
    catalog.garage_ = std::move(garage);
    catalog.physics_ = std::move(physics);
    return catalog;
}

std::string CarCatalog::firstCarId() const {
    return garage_.cars.empty() ? std::string() : garage_.cars.front().id;
}

void CarCatalog::installFirstCarIdSource() const {
    // The id is captured by value, so the source stays usable after this catalog is gone. An empty
    // id makes ActiveCarId() store nothing.
    PrefsManager::setFirstCarIdSource([first = firstCarId()] { return first; });
}

CarProperties& fitCarProperties(CarMovement& car, const GarageCar& content,
                                std::vector<engine::Ref<engine::MeshRenderer>> body) {
    engine::GameObject& object = car.gameObject();
    if (object.activeInHierarchy())
        engine::log::warning(
            "CarProperties '" + content.id +
            "': fitted to a car that is awake already; its items apply before its first frame");
    auto& properties = object.addComponent<CarProperties>();
    properties.carId = content.id;
    properties.bodyMesh = std::move(body);
    forEachCategory([&]<class T>(std::type_identity<T>) {
        // The list is copied first and the models are bound in the copy, so `content` stays free
        // of this car's objects and can be fitted again.
        properties.list<T>() = content.list<T>();
        if constexpr (ModelledItem<T>) bindModels(properties.list<T>(), object.transform());
    });
    // Comes last, when the car id and every category's list are in place.
    properties.storeMissingFittedItems();
    return properties;
}

}  // namespace game

/*
 * Reads the garage's cars from JSON text, checks their fields and gathers the error lines.
 * loadGarageContent fetches the text, and parseGarageContent takes each entry through readCar,
 * KeyRegistry::check and KeyRegistry::add before storing it. The registry is shared by all entries
 * of one parse, because car ids, item ids and the save keys derived from them must not collide. A
 * car that fails on the way is neither registered nor stored.
 */
#include "garage/GarageContent.hpp"

#include <algorithm>
#include <map>
#include <optional>

#include "core/Constants.hpp"
#include "core/ContentReader.hpp"
#include "core/SaveKeys.hpp"
#include "platform/log/Log.hpp"
#include "vehicle/CarContent.hpp"

namespace game {
namespace {

using content::Json;

using content::FieldError;
using content::Object;
using content::Value;

constexpr int kMaxPrice = 1'000'000'000;

void readCommon(const Object& f, UpgradeItem& item) {
    item.id = f.id();
    item.price = f["price"].whole(0, kMaxPrice);
}

// A missing "model" leaves the name empty, which CarProperties treats as an item with nothing to
// show.
ItemModel model(const Object& f) {
    ItemModel result;
    if (const std::optional<Value> name = f.optional("model")) result.name = name->text();
    return result;
}

engine::Color color(const Object& f) {
    const Value value = f["color"];
    const Json& list = value.json();
    // The tests run from the outside in: array, length, then each element's type before its value,
    // so no element is converted to float unless it is a number.
    const bool ok = list.is_array() && (list.size() == 3 || list.size() == 4) &&
                    std::all_of(list.begin(), list.end(), [](const Json& v) {
                        return v.is_number() && v.get<float>() >= 0.0f && v.get<float>() <= 1.0f;
                    });
    if (!ok) value.fail("must be three or four numbers from 0 to 1 (red, green, blue, alpha)");
    // Reached only with a valid list, so indexes 0 to 2 exist. Alpha defaults to opaque: [1, 0, 0]
    // becomes red with alpha 1.
    return {list[0].get<float>(), list[1].get<float>(), list[2].get<float>(),
            list.size() == 4 ? list[3].get<float>() : 1.0f};
}

void read(const Object& f, Paint& item) {
    item.color = color(f);
}

void read(const Object& f, Spoiler& item) {
    item.image = f["image"].text();
    item.spoiler = model(f);
}

void read(const Object& f, Roof& item) {
    item.image = f["image"].text();
    item.roof = model(f);
}

void read(const Object& f, Rim& item) {
    item.image = f["image"].text();
    item.rim = model(f);
    item.radius = f["radius"].positive();
    // Optional: without it the item keeps its default index.
    if (const std::optional<Value> index = f.optional("materialIndex"))
        item.materialIndex = index->whole(0, 1000);
}

void read(const Object& f, Engine& item) {
    item.image = f["image"].text();
    item.torque = f["torque"].whole(1, Constants::MAX_ENGINE_TORQUE);
    item.gear = readGear(f["gearbox"].object());
}

void read(const Object& f, Handling& item) {
    item.image = f["image"].text();
    // The upper bound is also the full scale of the handling bar in CarFeaturesManager; the brake
    // force below shares its maximum with its bar in the same way.
    item.roadGrip = f["roadGrip"].number(Constants::HANDLING::MIN, Constants::HANDLING::MAX);
}

void read(const Object& f, Brake& item) {
    item.image = f["image"].text();
    item.brakeForce = f["brakeForce"].whole(Constants::BRAKE_FORCE::MIN, Constants::BRAKE_FORCE::MAX);
}

void read(const Object& f, Suspension& item) {
    using Heights = Constants::SUSPENSION_HEIGHT;
    item.image = f["image"].text();
    item.air = f["air"].flag();
    // Both heights are read whether or not "air" is set.
    item.frontSuspensionHeight = f["front"].number(Heights::MIN, Heights::MAX);
    item.rearSuspensionHeight = f["rear"].number(Heights::MIN, Heights::MAX);
}

// A category's list: at least one item, the first one free (it is fitted without a purchase).
template <class T>
std::vector<T> readList(const Object& car, const std::string& key) {
    const Value list = car[key];
    // Asking for at least one item is what makes the front() below valid.
    const std::size_t count = list.list(1, "item");
    std::vector<T> items;
    for (std::size_t i = 0; i < count; ++i) {
        const Object f = list[i].object();
        T item;
        readCommon(f, item);
        // Overload resolution picks the reader for the item's type, so a new category needs its
        // own read overload before this compiles.
        read(f, item);
        items.push_back(std::move(item));
    }
    if (items.front().price != 0) car.fail(key + "[0].price", "must be 0: the first item is fitted for free");
    return items;
}

GarageCar readCar(const Object& f) {
    GarageCar car;
    car.id = f.id();
    if (const std::optional<Value> name = f.optional("name")) car.name = name->text();
    car.price = f["price"].whole(0, kMaxPrice);
    forEachCategory([&]<class T>(std::type_identity<T>) {
        car.list<T>() = readList<T>(f, std::string(categoryOf<T>().contentList));
    });
    // A suspension entry does not name its car, so the id is filled in here, once the list is
    // complete.
    for (Suspension& suspension : car.suspensions)
        suspension.carId = car.id;
    return car;
}

// Visits the car's own id first, then the item ids category by category, each with its field path
// for messages, such as "[1].id" after the list name for a second item. ids, check and add share
// this walk and so cover the same ids.
template <class Visit>
void eachId(const GarageCar& car, Visit visit) {
    visit(car.id, std::string("id"));
    forEachCategory([&]<class T>(std::type_identity<T>) {
        const std::vector<T>& items = car.list<T>();
        for (std::size_t i = 0; i < items.size(); ++i)
            visit(items[i].id, std::string(categoryOf<T>().contentList) + "[" + std::to_string(i) + "].id");
    });
}

// Keys the save builds from a car's ids: fitted items and air heights.
std::vector<std::string> derivedKeys(const GarageCar& car) {
    std::vector<std::string> keys;
    for (std::string_view word : kUpgradeCategoryWords)
        keys.push_back(SaveKeys::fittedItem(car.id, word));
    // Suspensions without air get these keys too.
    for (const Suspension& suspension : car.suspensions)
        for (SaveKeys::End end : SaveKeys::kEnds)
            keys.push_back(SaveKeys::airHeight(suspension.id, car.id, end));
    return keys;
}

// Every key the accepted cars use, with who uses it, so a new car's ids can be checked against all.
class KeyRegistry {
  public:
    // Starting from the fixed save keys means a car cannot take one of them as an id.
    KeyRegistry() : owners_(fixedSaveKeys()) {}

    // Fails on the first id of the car that is a key already, or that is one of its own derived keys.
    void check(const GarageCar& car) const {
        // Starts with the car's derived keys and gains each id once it has passed, so a repeat
        // inside one car is caught at its second use: if a spoiler and a roof share an id, the
        // later one visited fails.
        std::map<std::string, std::string> own;
        for (const std::string& key : derivedKeys(car))
            own.emplace(key, "a key this car's upgrades are stored under");
        eachId(car, [&](const std::string& id, const std::string& field) {
            if (auto found = owners_.find(id); found != owners_.end()) clash(id, field, found->second);
            if (auto found = own.find(id); found != own.end()) clash(id, field, found->second);
            own.emplace(id, "'" + field + "' of this car");
        });
    }

    // Call only after check has passed. emplace keeps an existing entry, so a key stays with its
    // first owner in later messages.
    void add(const GarageCar& car) {
        const std::string where = "car '" + car.id + "'";
        eachId(car, [&](const std::string& id, const std::string& field) {
            owners_.emplace(id, "'" + field + "' of " + where);
        });
        for (const std::string& key : derivedKeys(car))
            owners_.emplace(key, "a key the upgrades of " + where + " are stored under");
    }

  private:
    // Leaves by exception, which ends the check at the first clash and keeps the caller from
    // adding the car.
    [[noreturn]] static void clash(const std::string& id, const std::string& field,
                                   const std::string& owner) {
        throw FieldError("'" + field + "' '" + id + "' is already used: " + owner);
    }

    ReservedKeys owners_;
};

}  // namespace

std::vector<std::string> GarageCar::ids() const {
    std::vector<std::string> result;
    eachId(*this, [&](const std::string& each, const std::string&) { result.push_back(each); });
    return result;
}

const GarageCar* GarageContent::find(std::string_view id) const {
    return content::findId(cars, id);
}

GarageContent parseGarageContent(std::string_view text, std::string_view source) {
    GarageContent content;
    KeyRegistry keys;
    content.errors = content::readEntries(text, source, {"cars", "car"}, [&](const Object& f) {
        GarageCar car = readCar(f);
        // The check must come before add, or the car would clash with its own ids. Both come
        // before the move, which empties the car.
        keys.check(car);
        keys.add(car);
        content.cars.push_back(std::move(car));
    });
    // Kept: a car without a name still sells and drives, shown under its id.
    for (const GarageCar& car : content.cars) {
        if (!car.name.empty()) continue;
        content.errors.push_back(std::string(source) + ": car '" + car.id +
                                 "': 'name' is missing; the garage shows the id instead");
        engine::log::error(content.errors.back());
    }
    return content;
}

GarageContent loadGarageContent(std::string_view path) {
    GarageContent content;
    // If no text comes back, the result has no cars and holds just the errors loadText reported.
    if (const std::optional<std::string> text = content::loadText(path, content.errors))
        content = parseGarageContent(*text, path);
    return content;
}

}  // namespace game

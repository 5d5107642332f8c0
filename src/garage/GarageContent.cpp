#include "garage/GarageContent.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>

#include "core/Constants.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/services/Services.hpp"

namespace game {
namespace {

using nlohmann::json;

// Keys of the save that no id may take.
constexpr std::string_view kFixedKeys[] = {"104079552", "ActiveCarID", "SteeringType", "QualityLevel",
                                           "Sound",     "Music",       "Language"};

std::string shown(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the fields of one JSON object; `path` names it in error lines ("engines[1].gearbox").
class Fields {
  public:
    Fields(const json& object, std::string path) : object_(object), path_(std::move(path)) {
        if (!object_.is_object()) fail("", "must be an object");
    }

    [[noreturn]] void fail(const std::string& key, const std::string& reason) const {
        throw FieldError("'" + name(key) + "' " + reason);
    }
    std::string name(const std::string& key) const {
        if (key.empty()) return path_.empty() ? "entry" : path_;
        return path_.empty() ? key : path_ + "." + key;
    }
    bool has(const std::string& key) const { return object_.contains(key); }

    const json& at(const std::string& key) const {
        if (!has(key)) fail(key, "is missing");
        return object_.at(key);
    }
    std::string text(const std::string& key) const {
        if (!at(key).is_string()) fail(key, "must be a text");
        return at(key).get<std::string>();
    }
    std::string id() const {
        std::string value = text("id");
        if (value.empty()) fail("id", "must not be empty");
        return value;
    }
    int integer(const std::string& key, long long min, long long max) const {
        const json& value = at(key);
        if (!value.is_number_integer()) fail(key, "must be a whole number");
        const long long number = value.get<long long>();
        if (number < min || number > max)
            fail(key, "must be " + std::to_string(min) + " to " + std::to_string(max) + ", is " +
                          std::to_string(number));
        return static_cast<int>(number);
    }
    float number(const std::string& key, float min, float max) const {
        const json& value = at(key);
        if (!value.is_number()) fail(key, "must be a number");
        const float number = value.get<float>();
        if (!(number >= min && number <= max))
            fail(key, "must be " + shown(min) + " to " + shown(max) + ", is " + shown(number));
        return number;
    }
    float positive(const std::string& key) const {
        const json& value = at(key);
        if (!value.is_number()) fail(key, "must be a number");
        const float number = value.get<float>();
        if (!(number > 0.0f) || !std::isfinite(number)) fail(key, "must be above 0, is " + shown(number));
        return number;
    }
    bool flag(const std::string& key) const {
        if (!at(key).is_boolean()) fail(key, "must be true or false");
        return at(key).get<bool>();
    }
    Fields object(const std::string& key) const { return Fields(at(key), name(key)); }

  private:
    const json& object_;
    std::string path_;
};

constexpr int kMaxPrice = 1'000'000'000;

void readCommon(const Fields& f, UpgradeItem& item) {
    item.id = f.id();
    item.price = f.integer("price", 0, kMaxPrice);
}

ItemModel model(const Fields& f) {
    ItemModel result;
    if (f.has("model")) result.name = f.text("model");
    return result;
}

engine::Color color(const Fields& f) {
    const json& value = f.at("color");
    const bool ok = value.is_array() && (value.size() == 3 || value.size() == 4) &&
                    std::all_of(value.begin(), value.end(), [](const json& v) {
                        return v.is_number() && v.get<float>() >= 0.0f && v.get<float>() <= 1.0f;
                    });
    if (!ok) f.fail("color", "must be three or four numbers from 0 to 1 (red, green, blue, alpha)");
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
            value.size() == 4 ? value[3].get<float>() : 1.0f};
}

Gear gearbox(const Fields& f) {
    Gear gear;
    const json& ratios = f.at("ratios");
    if (!ratios.is_array() || ratios.empty()) f.fail("ratios", "must hold at least one gear ratio");
    for (std::size_t i = 0; i < ratios.size(); ++i) {
        if (!ratios[i].is_number() || !(ratios[i].get<float>() > 0.0f))
            f.fail("ratios[" + std::to_string(i) + "]", "must be a number above 0");
        gear.GearboxGearRatio.push_back(ratios[i].get<float>());
    }
    gear.ReverseGearRatio = f.positive("reverse");
    gear.LastGearRatio = f.positive("finalDrive");
    return gear;
}

void read(const Fields& f, Paint& item) {
    item.color = color(f);
}

void read(const Fields& f, Spoiler& item) {
    item.image = f.text("image");
    item.spoiler = model(f);
}

void read(const Fields& f, Roof& item) {
    item.image = f.text("image");
    item.roof = model(f);
}

void read(const Fields& f, Rim& item) {
    item.image = f.text("image");
    item.rim = model(f);
    item.radius = f.positive("radius");
    if (f.has("materialIndex")) item.materialIndex = f.integer("materialIndex", 0, 1000);
}

void read(const Fields& f, Engine& item) {
    item.image = f.text("image");
    item.torque = f.integer("torque", 1, Constants::MAX_ENGINE_TORQUE);
    item.gear = gearbox(f.object("gearbox"));
}

void read(const Fields& f, Handling& item) {
    item.image = f.text("image");
    item.roadGrip = f.number("roadGrip", Constants::HANDLING::MIN, Constants::HANDLING::MAX);
}

void read(const Fields& f, Brake& item) {
    item.image = f.text("image");
    item.brakeForce = f.integer("brakeForce", Constants::BRAKE_FORCE::MIN, Constants::BRAKE_FORCE::MAX);
}

void read(const Fields& f, Suspension& item) {
    using Heights = Constants::SUSPENSION_HEIGHT;
    item.image = f.text("image");
    item.air = f.flag("air");
    item.frontSuspensionHeight = f.number("front", Heights::MIN, Heights::MAX);
    item.rearSuspensionHeight = f.number("rear", Heights::MIN, Heights::MAX);
}

// A category's list: at least one item, the first one free (it is fitted without a purchase).
template <class T>
std::vector<T> readList(const Fields& car, const std::string& key) {
    const json& list = car.at(key);
    if (!list.is_array() || list.empty()) car.fail(key, "must hold at least one item");
    std::vector<T> items;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Fields f(list[i], key + "[" + std::to_string(i) + "]");
        T item;
        readCommon(f, item);
        read(f, item);
        items.push_back(std::move(item));
    }
    if (items.front().price != 0) car.fail(key + "[0].price", "must be 0: the first item is fitted for free");
    return items;
}

GarageCar readCar(const json& object) {
    const Fields f(object, "");
    GarageCar car;
    car.id = f.id();
    car.price = f.integer("price", 0, kMaxPrice);
    car.paints = readList<Paint>(f, "paints");
    car.spoilers = readList<Spoiler>(f, "spoilers");
    car.roofs = readList<Roof>(f, "roofs");
    car.rims = readList<Rim>(f, "rims");
    car.engines = readList<Engine>(f, "engines");
    car.handlings = readList<Handling>(f, "handlings");
    car.brakes = readList<Brake>(f, "brakes");
    car.suspensions = readList<Suspension>(f, "suspensions");
    for (Suspension& suspension : car.suspensions)
        suspension.carId = car.id;
    return car;
}

template <class Visit>
void eachId(const GarageCar& car, Visit visit) {
    visit(car.id, std::string("id"));
    const auto list = [&](const auto& items, const std::string& key) {
        for (std::size_t i = 0; i < items.size(); ++i)
            visit(items[i].id, key + "[" + std::to_string(i) + "].id");
    };
    list(car.paints, "paints");
    list(car.spoilers, "spoilers");
    list(car.roofs, "roofs");
    list(car.rims, "rims");
    list(car.engines, "engines");
    list(car.handlings, "handlings");
    list(car.brakes, "brakes");
    list(car.suspensions, "suspensions");
}

// Keys the save builds from a car's ids: fitted items and air heights.
std::vector<std::string> derivedKeys(const GarageCar& car) {
    std::vector<std::string> keys;
    for (std::string_view word :
         {Paint::category, Spoiler::category, Roof::category, Rim::category, Engine::category,
          Brake::category, Handling::category, Suspension::category})
        keys.push_back(car.id + std::string(word));
    for (const Suspension& suspension : car.suspensions)
        for (const char* end : {"0", "1"})
            keys.push_back(suspension.id + car.id + end);
    return keys;
}

// Every key the accepted cars use, with who uses it, so a new car's ids can be checked against all.
class KeyRegistry {
  public:
    KeyRegistry() {
        for (std::string_view key : kFixedKeys)
            owners_.emplace(std::string(key), "a fixed key of the save");
    }

    // Fails on the first id of the car that is a key already, or that is one of its own derived keys.
    void check(const GarageCar& car) const {
        std::map<std::string, std::string> own;
        for (const std::string& key : derivedKeys(car))
            own.emplace(key, "a key this car's upgrades are stored under");
        eachId(car, [&](const std::string& id, const std::string& field) {
            if (auto found = owners_.find(id); found != owners_.end()) clash(id, field, found->second);
            if (auto found = own.find(id); found != own.end()) clash(id, field, found->second);
            own.emplace(id, "'" + field + "' of this car");
        });
    }

    void add(const GarageCar& car) {
        const std::string where = "car '" + car.id + "'";
        eachId(car, [&](const std::string& id, const std::string& field) {
            owners_.emplace(id, "'" + field + "' of " + where);
        });
        for (const std::string& key : derivedKeys(car))
            owners_.emplace(key, "a key the upgrades of " + where + " are stored under");
    }

  private:
    [[noreturn]] static void clash(const std::string& id, const std::string& field,
                                   const std::string& owner) {
        throw FieldError("'" + field + "' '" + id + "' is already used: " + owner);
    }

    std::map<std::string, std::string> owners_;
};

std::string carName(const json& car, std::size_t index) {
    if (car.is_object() && car.contains("id") && car.at("id").is_string())
        return "'" + car.at("id").get<std::string>() + "'";
    return "#" + std::to_string(index);
}

}  // namespace

std::vector<std::string> GarageCar::ids() const {
    std::vector<std::string> result;
    eachId(*this, [&](const std::string& id, const std::string&) { result.push_back(id); });
    return result;
}

const GarageCar* GarageContent::find(std::string_view id) const {
    for (const GarageCar& car : cars)
        if (car.id == id) return &car;
    return nullptr;
}

GarageContent parseGarageContent(std::string_view text, std::string_view source) {
    GarageContent content;
    const std::string where(source);
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("cars") ||
        !document.at("cars").is_array()) {
        content.errors.push_back(where + ": not a JSON object with a 'cars' list");
    } else {
        KeyRegistry keys;
        const json& cars = document.at("cars");
        for (std::size_t i = 0; i < cars.size(); ++i) {
            try {
                GarageCar car = readCar(cars[i]);
                keys.check(car);
                keys.add(car);
                content.cars.push_back(std::move(car));
            } catch (const FieldError& error) {
                content.errors.push_back(where + ": car " + carName(cars[i], i) + ": " + error.what());
            }
        }
    }
    for (const std::string& error : content.errors)
        engine::log::error(error);
    return content;
}

GarageContent loadGarageContent(std::string_view path) {
    const std::optional<std::string> text = engine::resources().loadText(path);
    if (!text) {
        GarageContent content;
        content.errors.push_back(std::string(path) + ": not found");
        engine::log::error(content.errors.back());
        return content;
    }
    return parseGarageContent(*text, path);
}

}  // namespace game

#include "vehicle/CarContent.hpp"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/services/Services.hpp"

namespace game {
namespace {

using nlohmann::json;

// A bad field of one car; `what` is the field's path and the reason.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& field, const std::string& reason) {
    throw FieldError("'" + field + "' " + reason);
}

const json& member(const json& object, const std::string& path, const std::string& key) {
    const std::string field = path.empty() ? key : path + "." + key;
    if (!object.is_object() || !object.contains(key)) fail(field, "is missing");
    return object.at(key);
}

std::string join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

float number(const json& object, const std::string& path, const std::string& key) {
    const json& value = member(object, path, key);
    if (!value.is_number()) fail(join(path, key), "must be a number");
    return value.get<float>();
}

float positive(const json& object, const std::string& path, const std::string& key) {
    const float value = number(object, path, key);
    if (!(value > 0.0f)) fail(join(path, key), "must be above 0, is " + std::to_string(value));
    return value;
}

float notNegative(const json& object, const std::string& path, const std::string& key) {
    const float value = number(object, path, key);
    if (!(value >= 0.0f)) fail(join(path, key), "must not be negative, is " + std::to_string(value));
    return value;
}

engine::Vec3 vector(const json& object, const std::string& path, const std::string& key) {
    const json& value = member(object, path, key);
    const bool ok = value.is_array() && value.size() == 3 &&
                    std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_number(); });
    if (!ok) fail(join(path, key), "must be a list of three numbers");
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

bool flag(const json& object, const std::string& path, const std::string& key) {
    const json& value = member(object, path, key);
    if (!value.is_boolean()) fail(join(path, key), "must be true or false");
    return value.get<bool>();
}

engine::WheelFrictionCurve frictionCurve(const json& car, const std::string& key) {
    const json& curve = member(car, "", key);
    engine::WheelFrictionCurve result;
    result.extremumSlip = positive(curve, key, "extremumSlip");
    result.extremumValue = positive(curve, key, "extremumValue");
    result.asymptoteSlip = positive(curve, key, "asymptoteSlip");
    result.asymptoteValue = notNegative(curve, key, "asymptoteValue");
    result.stiffness = positive(curve, key, "stiffness");
    if (result.asymptoteSlip < result.extremumSlip)
        fail(key + ".asymptoteSlip", "must not be below extremumSlip");
    return result;
}

WheelContent wheelContent(const json& car) {
    const json& wheel = member(car, "", "wheel");
    WheelContent result;
    result.radius = positive(wheel, "wheel", "radius");
    result.mass = positive(wheel, "wheel", "mass");
    result.suspensionDistance = notNegative(wheel, "wheel", "suspensionDistance");
    result.spring.spring = positive(wheel, "wheel", "spring");
    result.spring.damper = notNegative(wheel, "wheel", "damper");
    result.spring.targetPosition = notNegative(wheel, "wheel", "targetPosition");
    return result;
}

std::array<engine::Vec3, 4> wheelPositions(const json& car) {
    const json& wheels = member(car, "", "wheels");
    return {vector(wheels, "wheels", "frontLeft"), vector(wheels, "wheels", "frontRight"),
            vector(wheels, "wheels", "rearLeft"), vector(wheels, "wheels", "rearRight")};
}

GearTypes gearType(const json& gearbox) {
    if (!gearbox.contains("type")) return GearTypes::FullAutomatic;
    const json& type = gearbox.at("type");
    for (auto [name, value] :
         {std::pair{"Manuel", GearTypes::Manuel}, std::pair{"RealAutomatic", GearTypes::RealAutomatic},
          std::pair{"FullAutomatic", GearTypes::FullAutomatic}})
        if (type == name) return value;
    fail("gearbox.type", "must be Manuel, RealAutomatic or FullAutomatic");
}

void readGearbox(const json& car, CarContent& result) {
    const json& gearbox = member(car, "", "gearbox");
    const json& ratios = member(gearbox, "gearbox", "ratios");
    if (!ratios.is_array() || ratios.empty()) fail("gearbox.ratios", "must hold at least one gear ratio");
    for (std::size_t i = 0; i < ratios.size(); ++i) {
        if (!ratios[i].is_number() || !(ratios[i].get<float>() > 0.0f))
            fail("gearbox.ratios[" + std::to_string(i) + "]", "must be a number above 0");
        result.gear.GearboxGearRatio.push_back(ratios[i].get<float>());
    }
    // A reverse band of 0 or less would never drive.
    result.gear.ReverseGearRatio = positive(gearbox, "gearbox", "reverse");
    result.gear.LastGearRatio = positive(gearbox, "gearbox", "finalDrive");
    result.gearType = gearType(gearbox);
}

void checkHandbrakeDrift(const CarContent& car) {
    // The hand brake writes these values; grip at or below them would not let the rear slide.
    if (!(car.sidewaysFriction.extremumValue > 1.0f))
        fail("sidewaysFriction.extremumValue", "must be above the hand brake's 1");
    if (!(car.sidewaysFriction.asymptoteValue > 0.75f))
        fail("sidewaysFriction.asymptoteValue", "must be above the hand brake's 0.75");
}

CarContent readCar(const json& car) {
    CarContent result;
    result.id = member(car, "", "id").get<std::string>();
    result.mass = positive(car, "", "mass");
    const json& body = member(car, "", "body");
    result.bodySize = vector(body, "body", "size");
    if (!(result.bodySize.x > 0.0f && result.bodySize.y > 0.0f && result.bodySize.z > 0.0f))
        fail("body.size", "must be above 0 in every direction");
    result.bodyCenter = vector(body, "body", "center");
    result.centerOfMass = vector(car, "", "centerOfMass");
    result.wheel = wheelContent(car);
    result.wheelPositions = wheelPositions(car);
    const json& drive = member(car, "", "drive");
    result.frontMotor = flag(drive, "drive", "front");
    result.rearMotor = flag(drive, "drive", "rear");
    if (!result.frontMotor && !result.rearMotor) fail("drive", "must drive the front or the rear axle");
    result.forwardFriction = frictionCurve(car, "forwardFriction");
    result.sidewaysFriction = frictionCurve(car, "sidewaysFriction");
    checkHandbrakeDrift(result);
    readGearbox(car, result);
    result.engineTorque = positive(car, "", "engineTorque");
    result.brakePower = positive(car, "", "brakePower");
    result.idleRpm = notNegative(car, "", "idleRpm");
    result.maxEngineRpm = positive(car, "", "maxEngineRpm");
    if (!(result.maxEngineRpm > result.idleRpm)) fail("maxEngineRpm", "must be above idleRpm");
    result.skidmarkWidth = positive(car, "", "skidmarkWidth");
    return result;
}

std::string carName(const json& car, std::size_t index) {
    if (car.is_object() && car.contains("id") && car.at("id").is_string())
        return "'" + car.at("id").get<std::string>() + "'";
    return "#" + std::to_string(index);
}

}  // namespace

const CarContent* CarContentList::find(std::string_view id) const {
    for (const CarContent& car : cars)
        if (car.id == id) return &car;
    return nullptr;
}

CarContentList parseCarContent(std::string_view text, std::string_view source) {
    CarContentList list;
    const json document = json::parse(text, nullptr, false);
    const std::string where(source);
    if (document.is_discarded() || !document.is_object() || !document.contains("cars") ||
        !document.at("cars").is_array()) {
        list.errors.push_back(where + ": not a JSON object with a 'cars' list");
    } else {
        const json& cars = document.at("cars");
        for (std::size_t i = 0; i < cars.size(); ++i) {
            try {
                if (!cars[i].contains("id") || !cars[i].at("id").is_string()) fail("id", "must be a text");
                list.cars.push_back(readCar(cars[i]));
            } catch (const FieldError& error) {
                list.errors.push_back(where + ": car " + carName(cars[i], i) + ": " + error.what());
            }
        }
    }
    for (const std::string& error : list.errors)
        engine::log::error(error);
    return list;
}

CarContentList loadCarContent(std::string_view path) {
    const std::optional<std::string> text = engine::resources().loadText(path);
    if (!text) {
        CarContentList list;
        list.errors.push_back(std::string(path) + ": not found");
        engine::log::error(list.errors.back());
        return list;
    }
    return parseCarContent(*text, path);
}

}  // namespace game

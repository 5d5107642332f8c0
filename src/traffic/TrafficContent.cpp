/*
 * Reads the traffic's car styles from JSON and, on request, turns a style into a full car
 * description. One car from the car content lends its wheels and the settings that styles do not
 * carry. It is chosen before the styles are read, because their wheelbase check needs its wheel
 * radius. A refusal logs a line and returns no styles.
 */
#include "traffic/TrafficContent.hpp"

#include <optional>
#include <utility>

#include "core/ContentReader.hpp"
#include "platform/log/Log.hpp"

namespace game {
namespace {

using content::Object;

// The lowest body a car needs to be seen over, and the room left between tyre and body side.
constexpr float kLeastHeight = 1.0f;
constexpr float kTyreClearance = 0.05f;

TrafficShape shape(const content::Value& value) {
    return value.choice({std::pair{std::string_view("sedan"), TrafficShape::Sedan},
                         std::pair{std::string_view("hatch"), TrafficShape::Hatch},
                         std::pair{std::string_view("van"), TrafficShape::Van},
                         std::pair{std::string_view("pickup"), TrafficShape::Pickup},
                         std::pair{std::string_view("truck"), TrafficShape::Truck}});
}

TrafficStyle readStyle(const Object& style, float wheelRadius) {
    TrafficStyle result;
    result.id = style.id();
    result.shape = shape(style["shape"]);
    result.size = style["size"].vector();
    // The comparisons are negated so that NaN is refused as well.
    if (!(result.size.x > 0.0f && result.size.z > 0.0f))
        style.fail("size", "must be above 0 in width and length");
    if (!(result.size.y >= kLeastHeight)) style.fail("size", "must be at least 1 m high");
    result.wheelbase = style["wheelbase"].positive();
    // The axles sit half a wheelbase either side of the middle and the wheels reach a radius
    // further: a wheelbase of 2.7 with radius 0.3 needs a length above 3.3.
    if (!(result.wheelbase + 2.0f * wheelRadius < result.size.z))
        style.fail("wheelbase", "must leave room for the wheels within the length");
    result.mass = style["mass"].positive();
    result.maxSpeed = style["maxSpeed"].positive();
    result.engineTorque = style["engineTorque"].positive();
    return result;
}

const CarContent* wheelsCar(const Object& traffic, const CarContentList& cars, std::string_view source,
                            std::vector<std::string>& errors) {
    const std::string id = traffic["wheels"].text();
    if (const CarContent* car = cars.find(id)) return car;
    // With no cars at all, null leaves the report to the caller; otherwise an unknown id falls
    // back to the first car with a warning.
    if (cars.cars.empty()) return nullptr;
    const std::string line = std::string(source) + ": 'traffic.wheels' names no car (\"" + id +
                             "\"); the traffic rides on \"" + cars.cars.front().id + "\"";
    engine::log::warning(line);
    errors.push_back(line);
    return &cars.cars.front();
}

}  // namespace

CarContent TrafficContent::chassis(const TrafficStyle& style) const {
    CarContent car = wheels;
    car.id = style.id;
    car.mass = style.mass;
    car.engineTorque = style.engineTorque;
    // Brings the wheels in from the body side by 0.35 of their radius plus the clearance: width
    // 1.8 and radius 0.3 give 0.9 - 0.105 - 0.05 = 0.745.
    const float x = style.size.x * 0.5f - wheels.wheel.radius * 0.35f - kTyreClearance;
    const float z = style.wheelbase * 0.5f;
    // The +z axle comes first, and the -x side first in each pair.
    car.wheelPositions = {engine::Vec3{-x, 0.0f, z}, engine::Vec3{x, 0.0f, z}, engine::Vec3{-x, 0.0f, -z},
                          engine::Vec3{x, 0.0f, -z}};
    return car;
}

TrafficContent parseTrafficContent(std::string_view text, std::string_view source,
                                   const CarContentList& cars) {
    TrafficContent result;
    const content::Document document = content::parse(text);
    // Returns a copy of the result, so error lines added earlier go out with the refusal. It is
    // used only before any style is read, which keeps the styles empty.
    const auto refuse = [&](const std::string& why) {
        const std::string line = std::string(source) + ": " + why + "; there is no traffic";
        engine::log::error(line);
        result.errors.push_back(line);
        return result;
    };
    if (!document) return refuse(document.problem);
    if (!document.json.is_object() || !document.json.contains("traffic") ||
        !document.json["traffic"].is_object())
        return refuse("needs an object 'traffic'");
    const content::Json& traffic = document.json["traffic"];
    const CarContent* car = nullptr;
    try {
        car = wheelsCar(Object(traffic, "traffic"), cars, source, result.errors);
    } catch (const content::FieldError& error) {
        return refuse(error.what());
    }
    if (!car) return refuse("there is no car content to ride on");
    result.wheels = *car;
    const float radius = car->wheel.radius;
    // readEntries takes text, so the traffic object is written out again. A style is added only
    // after readStyle returns, so one that throws leaves nothing half read.
    std::vector<std::string> lines =
        content::readEntries(traffic.dump(), source, {"styles", "style"},
                             [&](const Object& style) { result.styles.push_back(readStyle(style, radius)); });
    // Appended, so a warning from wheelsCar stays in front.
    result.errors.insert(result.errors.end(), lines.begin(), lines.end());
    return result;
}

TrafficContent loadTrafficContent(std::string_view path) {
    const CarContentList cars = loadCarContent();
    TrafficContent result;
    if (const std::optional<std::string> text = content::loadText(path, result.errors))
        return parseTrafficContent(*text, path, cars);
    return result;
}

}  // namespace game

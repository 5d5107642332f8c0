#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.hpp"
#include "vehicle/CarContent.hpp"

namespace game {

// The body a traffic car is drawn with.
enum class TrafficShape { Sedan, Hatch, Van, Pickup, Truck };

// One kind of traffic car: its look, its size and how it drives.
struct TrafficStyle {
    std::string id;
    TrafficShape shape = TrafficShape::Sedan;
    // Width, height from the ground to the roof, length; metres.
    engine::Vec3 size;
    float wheelbase = 0.0f;
    float mass = 0.0f;
    // km/h on the highway; the city sets its own limits.
    float maxSpeed = 0.0f;
    float engineTorque = 0.0f;
};

// The traffic as the content file describes it. Every car rides on the wheels (suspension, tyres,
// driven axle) of one car of the car content, so traffic and the player share one tyre model.
struct TrafficContent {
    std::vector<TrafficStyle> styles;
    CarContent wheels;
    // One line per rejected style or for the whole file, naming the source and the field.
    std::vector<std::string> errors;

    // The car the physics builds for a style: the shared wheels at the style's wheelbase and track.
    CarContent chassis(const TrafficStyle& style) const;
};

// Traffic of a content text (an object "traffic" with "wheels", the id of a car in `cars`, and a list
// "styles"). An unknown wheels car falls back to the first car, with a line; bad styles are left out.
TrafficContent parseTrafficContent(std::string_view text, std::string_view source,
                                   const CarContentList& cars);
// The shipped traffic, "content/traffic", on the shipped cars.
TrafficContent loadTrafficContent(std::string_view path = "content/traffic");

}  // namespace game

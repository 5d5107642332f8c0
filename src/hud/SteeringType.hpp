#pragma once

#include <string_view>

namespace game {

// Stored by name under "SteeringType".
enum class SteeringType { SteeringWheel = 0, Acceleration = 1 };

constexpr std::string_view steeringTypeName(SteeringType type) {
    return type == SteeringType::SteeringWheel ? "SteeringWheel" : "Acceleration";
}

}  // namespace game

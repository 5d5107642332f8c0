#pragma once

#include <string_view>

namespace game {

// The kind of drive the player starts; stored and compared by value.
enum class LevelType {
    Null = 0,
    FreeOneWay = 1,
    FreeTwoWay = 2,
    FreeRide = 3,
    Checkpoint = 4,
    Drift = 5,
    Park = 6,
    Highway = 7,
};

enum class LevelStatus {
    Completed = 0,
    InComplete = 1,
};

enum class HighwayDirections {
    OneDirection = 0,
    DoubleDirection = 1,
};

constexpr std::string_view levelTypeName(LevelType type) {
    switch (type) {
        case LevelType::FreeOneWay:
            return "FreeOneWay";
        case LevelType::FreeTwoWay:
            return "FreeTwoWay";
        case LevelType::FreeRide:
            return "FreeRide";
        case LevelType::Checkpoint:
            return "Checkpoint";
        case LevelType::Drift:
            return "Drift";
        case LevelType::Park:
            return "Park";
        case LevelType::Highway:
            return "Highway";
        case LevelType::Null:
            break;
    }
    return "Null";
}

// The name a status is stored under, before scrambling.
constexpr std::string_view levelStatusName(LevelStatus status) {
    return status == LevelStatus::Completed ? "Completed" : "InComplete";
}

}  // namespace game

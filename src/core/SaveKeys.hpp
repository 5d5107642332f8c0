#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace game {

// Every key of the save. The store is one flat namespace: the fixed keys, and keys built from the
// content's ids with no separator, so no id may equal another id or any key built from one.
struct SaveKeys {
    SaveKeys() = delete;

    static constexpr std::string_view kMoney = "104079552";
    static constexpr std::string_view kActiveCar = "ActiveCarID";
    static constexpr std::string_view kSteeringType = "SteeringType";
    static constexpr std::string_view kQualityLevel = "QualityLevel";
    static constexpr std::string_view kSound = "Sound";
    static constexpr std::string_view kMusic = "Music";
    static constexpr std::string_view kLanguage = "Language";
    static constexpr std::array kFixed{kMoney, kActiveCar, kSteeringType, kQualityLevel,
                                       kSound, kMusic,     kLanguage};

    // The ownership record of a car or an item is kept under its id alone.
    static std::string ownership(std::string_view id) { return std::string(id); }
    // So is the status of a level or of one of its tasks.
    static std::string status(std::string_view id) { return std::string(id); }
    // The id of the item of a category fitted to a car: "12paint" for car 12's paint.
    static std::string fittedItem(std::string_view carId, std::string_view category) {
        return std::string(carId).append(category);
    }

    enum class End { Front, Rear };
    static constexpr std::array kEnds{End::Front, End::Rear};
    // The height an air suspension is set to at one end of a car: suspension id, car id, "0" or "1".
    static std::string airHeight(std::string_view suspensionId, std::string_view carId, End end) {
        return std::string(suspensionId).append(carId).append(end == End::Front ? "0" : "1");
    }
};

// Keys of the save that a new id may not take, each with what owns it.
using ReservedKeys = std::map<std::string, std::string, std::less<>>;

// The fixed keys, each owned by "a fixed key of the save".
inline ReservedKeys fixedSaveKeys() {
    ReservedKeys keys;
    for (std::string_view key : SaveKeys::kFixed)
        keys.emplace(key, "a fixed key of the save");
    return keys;
}

}  // namespace game

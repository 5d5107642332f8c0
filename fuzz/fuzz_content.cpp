// The content files from any text, read by each loader in turn as its own file: the cars, the garage
// (and the keys it reserves) and the levels. Every car, item and level a loader keeps has an id, and
// what it refuses is reported.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "garage/GarageContent.hpp"
#include "levels/LevelContent.hpp"
#include "platform/log/Log.hpp"
#include "vehicle/CarContent.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::log::setEchoToStderr(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const game::CarContentList cars = game::parseCarContent(text, "content/cars");
    for (const game::CarContent& car : cars.cars)
        if (car.id.empty()) __builtin_trap();

    const game::GarageContent garage = game::parseGarageContent(text, "content/garage");
    for (const game::GarageCar& car : garage.cars)
        for (const std::string& id : car.ids())
            if (id.empty()) __builtin_trap();

    game::ReservedKeys reserved = game::fixedSaveKeys();
    game::reserveGarageIds(text, "content/garage", reserved);
    const game::LevelContentList levels = game::parseLevelContent(text, "content/levels", reserved);
    for (const game::Level& level : levels.levels)
        if (level.id.empty()) __builtin_trap();
    return 0;
}

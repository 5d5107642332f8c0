#include "levels/LevelContent.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/services/Services.hpp"

namespace game {
namespace {

using nlohmann::json;

// The most traffic the free rides carry, so the driving scene's pool always holds this many.
constexpr int kMaxTraffic = 50;
// The park task places up to 59 parked cars and draws at least its traffic count of them.
constexpr int kMaxParkTraffic = 59;
constexpr int kMinFreeRideTraffic = 15;

struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& field, const std::string& reason) {
    throw FieldError("'" + field + "' " + reason);
}

std::string join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

const json& member(const json& object, const std::string& path, const std::string& key) {
    if (!object.is_object()) fail(path, "must be an object");
    if (!object.contains(key)) fail(join(path, key), "is missing");
    return object.at(key);
}

int whole(const json& object, const std::string& path, const std::string& key, int min, int max) {
    const json& value = member(object, path, key);
    if (!value.is_number_integer()) fail(join(path, key), "must be a whole number");
    const auto number = value.get<std::int64_t>();
    if (number < min || number > max)
        fail(join(path, key), "must be from " + std::to_string(min) + " to " + std::to_string(max) + ", is " +
                                  std::to_string(number));
    return static_cast<int>(number);
}

int atLeast(const json& object, const std::string& path, const std::string& key, int min) {
    return whole(object, path, key, min, std::numeric_limits<int>::max());
}

float number(const json& object, const std::string& path, const std::string& key) {
    const json& value = member(object, path, key);
    if (!value.is_number()) fail(join(path, key), "must be a number");
    return value.get<float>();
}

bool isPoint(const json& value) {
    return value.is_array() && value.size() == 3 &&
           std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_number(); });
}

engine::Vec3 toPoint(const json& value) {
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

engine::Vec3 point(const json& object, const std::string& path, const std::string& key) {
    const json& value = member(object, path, key);
    if (!isPoint(value)) fail(join(path, key), "must be a list of three numbers");
    return toPoint(value);
}

std::vector<engine::Vec3> points(const json& object, const std::string& path, const std::string& key,
                                 std::size_t min) {
    const json& value = member(object, path, key);
    const std::string field = join(path, key);
    if (!value.is_array()) fail(field, "must be a list of points");
    if (value.size() < min) fail(field, "must hold at least " + std::to_string(min) + " points");
    std::vector<engine::Vec3> result;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!isPoint(value[i]))
            fail(field + "[" + std::to_string(i) + "]", "must be a list of three numbers");
        result.push_back(toPoint(value[i]));
    }
    return result;
}

bool flag(const json& object, const std::string& path, const std::string& key) {
    const json& value = member(object, path, key);
    if (!value.is_boolean()) fail(join(path, key), "must be true or false");
    return value.get<bool>();
}

std::string text(const json& object, const std::string& path, const std::string& key) {
    const json& value = member(object, path, key);
    if (!value.is_string() || value.get<std::string>().empty())
        fail(join(path, key), "must be a non-empty text");
    return value.get<std::string>();
}

HighwayDirections directions(const json& highway) {
    const json& value = member(highway, "highway", "directions");
    if (value == "OneDirection") return HighwayDirections::OneDirection;
    if (value == "DoubleDirection") return HighwayDirections::DoubleDirection;
    fail("highway.directions", "must be OneDirection or DoubleDirection");
}

// The fields every task carries; `maxTraffic` differs for the park task.
template <class Task>
const json& readTask(const json& level, const std::string& key, Task& task, int maxTraffic) {
    const json& object = member(level, "", key);
    task.id = text(object, key, "id");
    task.time = atLeast(object, key, "time", 1);
    task.traffic = whole(object, key, "traffic", 0, maxTraffic);
    task.reward = atLeast(object, key, "reward", 0);
    return object;
}

void readCheckpoint(const json& level, CheckPoint& task) {
    const json& object = readTask(level, "checkpoint", task, kMaxTraffic);
    // The last point is the finish, so a run needs one checkpoint before it.
    task.pointList = points(object, "checkpoint", "pointList", 2);
}

void readDrift(const json& level, Drift& task) {
    const json& object = readTask(level, "drift", task, kMaxTraffic);
    task.driftScore = atLeast(object, "drift", "driftScore", 1);
    task.finishPoint = point(object, "drift", "finishPoint");
}

void readPark(const json& level, Park& task) {
    const json& object = readTask(level, "park", task, kMaxParkTraffic);
    task.pointList = points(object, "park", "pointList", 1);
    const json& box = member(object, "park", "parkTemplate");
    task.parkTemplate.position = point(box, "park.parkTemplate", "position");
    task.parkTemplate.yAngle = number(box, "park.parkTemplate", "yAngle");
    task.parkTemplate.width = number(box, "park.parkTemplate", "width");
    task.parkTemplate.length = number(box, "park.parkTemplate", "length");
    if (!(task.parkTemplate.width > 0.0f && task.parkTemplate.length > 0.0f))
        fail("park.parkTemplate", "width and length must be above 0");
}

void readHighway(const json& level, Highway& task) {
    const json& object = readTask(level, "highway", task, kMaxTraffic);
    task.directions = directions(object);
    task.distance = atLeast(object, "highway", "distance", 1);
    task.closeTransition = atLeast(object, "highway", "closeTransition", 0);
}

Level readLevel(const json& object) {
    Level level;
    level.id = text(object, "", "id");
    level.reward = atLeast(object, "", "reward", 0);
    level.playerStartPoint = point(object, "", "playerStartPoint");
    level.playerStartYAngle = number(object, "", "playerStartYAngle");
    level.freeRideTrafficDensity =
        whole(object, "", "freeRideTrafficDensity", kMinFreeRideTraffic, kMaxTraffic);
    level.freeRideEarningMoney = flag(object, "", "freeRideEarningMoney");
    readCheckpoint(object, level.checkpoint);
    readDrift(object, level.drift);
    readPark(object, level.park);
    readHighway(object, level.highway);
    return level;
}

// Every save key a level brings, with the field it comes from.
std::array<std::pair<const char*, const std::string*>, 5> keysOf(const Level& level) {
    return {{{"id", &level.id},
             {"checkpoint.id", &level.checkpoint.id},
             {"drift.id", &level.drift.id},
             {"park.id", &level.park.id},
             {"highway.id", &level.highway.id}}};
}

// Fails on a key that is reserved or already taken; otherwise takes the level's keys into `taken`.
void claimKeys(const Level& level, const ReservedKeys& reserved, ReservedKeys& taken) {
    ReservedKeys mine;
    for (auto [field, key] : keysOf(level)) {
        if (auto found = reserved.find(*key); found != reserved.end())
            fail(field, "'" + *key + "' is " + found->second);
        for (const ReservedKeys* used : {&taken, &mine})
            if (auto found = used->find(*key); found != used->end())
                fail(field, "'" + *key + "' is already the id of " + found->second);
        mine.emplace(*key, "level '" + level.id + "' (" + field + ")");
    }
    taken.merge(mine);
}

std::string levelName(const json& level, std::size_t index) {
    const std::string number = "#" + std::to_string(index + 1);
    if (level.is_object() && level.contains("id") && level.at("id").is_string())
        return "'" + level.at("id").get<std::string>() + "' (" + number + ")";
    return number;
}

void collectIds(const json& value, std::vector<std::string>& ids) {
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if ((key == "id" || key == "carId") && member.is_string())
                ids.push_back(member.get<std::string>());
            collectIds(member, ids);
        }
    } else if (value.is_array()) {
        for (const json& member : value)
            collectIds(member, ids);
    }
}

}  // namespace

ReservedKeys fixedSaveKeys() {
    ReservedKeys keys;
    for (const char* key :
         {"104079552", "ActiveCarID", "SteeringType", "QualityLevel", "Sound", "Music", "Language"})
        keys.emplace(key, "a fixed key of the save");
    return keys;
}

void reserveGarageIds(std::string_view text, std::string_view source, ReservedKeys& keys) {
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        engine::log::error(std::string(source) + ": not JSON; level ids are not checked against the garage");
        return;
    }
    std::vector<std::string> ids;
    collectIds(document, ids);
    const std::string owner = "an item or car id in " + std::string(source);
    // A car keeps the id of each fitted item under its id followed by the category.
    constexpr std::array categories = {"paint",  "spoiler",  "roof",  "rim",
                                       "engine", "handling", "brake", "suspension"};
    for (const std::string& id : ids) {
        keys.emplace(id, owner);
        for (const char* category : categories)
            keys.emplace(id + category, "a fitted-item key of " + owner);
    }
}

LevelContentList parseLevelContent(std::string_view text, std::string_view source,
                                   const ReservedKeys& reserved) {
    LevelContentList list;
    const json document = json::parse(text, nullptr, false);
    const std::string where(source);
    if (document.is_discarded() || !document.is_object() || !document.contains("levels") ||
        !document.at("levels").is_array()) {
        list.errors.push_back(where + ": not a JSON object with a 'levels' list");
    } else {
        ReservedKeys taken;
        const json& levels = document.at("levels");
        for (std::size_t i = 0; i < levels.size(); ++i) {
            try {
                Level level = readLevel(levels[i]);
                claimKeys(level, reserved, taken);
                list.levels.push_back(std::move(level));
            } catch (const FieldError& error) {
                list.errors.push_back(where + ": level " + levelName(levels[i], i) + ": " + error.what() +
                                      "; the level is left out");
            }
        }
    }
    for (const std::string& error : list.errors)
        engine::log::error(error);
    return list;
}

LevelContentList loadLevelContent(std::string_view path, std::string_view garagePath) {
    ReservedKeys reserved = fixedSaveKeys();
    const std::optional<std::string> garage =
        engine::resources().find(garagePath) ? engine::resources().loadText(garagePath) : std::nullopt;
    if (garage)
        reserveGarageIds(*garage, garagePath, reserved);
    else
        engine::log::warning(std::string(garagePath) +
                             ": not found; level ids are not checked against the garage");
    const std::optional<std::string> text = engine::resources().loadText(path);
    if (!text) {
        LevelContentList list;
        list.errors.push_back(std::string(path) + ": not found");
        engine::log::error(list.errors.back());
        return list;
    }
    LevelContentList list = parseLevelContent(*text, path, reserved);
    engine::log::info(std::string(path) + ": " + std::to_string(list.levels.size()) + " level(s)");
    return list;
}

}  // namespace game

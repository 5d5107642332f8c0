/*
 * Builds the level records from a JSON text and keeps out a level whose ids would overwrite other
 * values in the settings store. loadLevelContent first gathers the reserved keys, the fixed ones
 * and those the garage text brings, and hands them to parseLevelContent. There readLevel fills a
 * whole Level from its entry, claimKeys checks its five ids, and the level joins the list after
 * both have passed. The order in the text decides a clash between two levels: the earlier one
 * keeps the id.
 */
#include "levels/LevelContent.hpp"

#include <array>
#include <optional>
#include <utility>

#include "core/ContentReader.hpp"
#include "core/UpgradeCategories.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/services/Services.hpp"

namespace game {
namespace {

// The most traffic the free rides carry, so the driving scene's pool always holds this many.
constexpr int kMaxTraffic = 50;
// The park task places up to 59 parked cars and draws at least its traffic count of them.
constexpr int kMaxParkTraffic = 59;
// Matches the level panel's lowest density: its slider shows two percent for a car, so 15 cars
// stand at 30 % and the upper limit of 50 at 100 %.
constexpr int kMinFreeRideTraffic = 15;

using content::Json;
using content::Object;
using content::Value;

// Keeps the points in the order of the text, which the tasks use as their driving order.
std::vector<engine::Vec3> points(const Value& value, std::size_t min) {
    const std::size_t count = value.list(min, "point");
    std::vector<engine::Vec3> result;
    for (std::size_t i = 0; i < count; ++i)
        result.push_back(value[i].vector());
    return result;
}

// The fields every task carries; `maxTraffic` differs for the park task.
template <class Task>
Object readTask(const Object& level, const std::string& key, Task& task, int maxTraffic) {
    const Object object = level[key].object();
    task.id = object.id();
    task.time = object["time"].atLeast(1);
    task.traffic = object["traffic"].whole(0, maxTraffic);
    task.reward = object["reward"].atLeast(0);
    // Handed back so that the caller reads the fields of its own kind from the same object.
    return object;
}

void readCheckpoint(const Object& level, CheckPoint& task) {
    const Object object = readTask(level, "checkpoint", task, kMaxTraffic);
    // The last point is the finish, so a run needs one checkpoint before it.
    task.pointList = points(object["pointList"], 2);
}

void readDrift(const Object& level, Drift& task) {
    const Object object = readTask(level, "drift", task, kMaxTraffic);
    task.driftScore = object["driftScore"].atLeast(1);
    task.finishPoint = object["finishPoint"].vector();
}

void readPark(const Object& level, Park& task) {
    const Object object = readTask(level, "park", task, kMaxParkTraffic);
    // One point is enough, since this list holds just the checkpoints before the box, while a
    // checkpoint task's list also holds its finish.
    task.pointList = points(object["pointList"], 1);
    const Object box = object["parkTemplate"].object();
    task.parkTemplate.position = box["position"].vector();
    task.parkTemplate.yAngle = box["yAngle"].number();
    task.parkTemplate.width = box["width"].number();
    task.parkTemplate.length = box["length"].number();
    // The test is a negated "both above 0", so it also refuses a NaN, for which every such
    // comparison is false.
    if (!(task.parkTemplate.width > 0.0f && task.parkTemplate.length > 0.0f))
        object.fail("parkTemplate", "width and length must be above 0");
}

void readHighway(const Object& level, Highway& task) {
    const Object object = readTask(level, "highway", task, kMaxTraffic);
    task.directions = object["directions"].choice(
        {std::pair{std::string_view("OneDirection"), HighwayDirections::OneDirection},
         std::pair{std::string_view("DoubleDirection"), HighwayDirections::DoubleDirection}});
    task.distance = object["distance"].atLeast(1);
    // Unlike the distance, this may be 0.
    task.closeTransition = object["closeTransition"].atLeast(0);
}

// Fills the whole level before any id is checked, because claimKeys needs the ids of the four
// tasks as well as the level's own.
Level readLevel(const Object& object) {
    Level level;
    level.id = object.id();
    level.reward = object["reward"].atLeast(0);
    level.playerStartPoint = object["playerStartPoint"].vector();
    level.playerStartYAngle = object["playerStartYAngle"].number();
    level.freeRideTrafficDensity = object["freeRideTrafficDensity"].whole(kMinFreeRideTraffic, kMaxTraffic);
    level.freeRideEarningMoney = object["freeRideEarningMoney"].flag();
    readCheckpoint(object, level.checkpoint);
    readDrift(object, level.drift);
    readPark(object, level.park);
    readHighway(object, level.highway);
    return level;
}

// Every save key a level brings, with the field it comes from.
std::array<std::pair<const char*, const std::string*>, 5> keysOf(const Level& level) {
    // The pointers lead into `level` itself, so the array must not be used after that level is
    // moved or gone.
    return {{{"id", &level.id},
             {"checkpoint.id", &level.checkpoint.id},
             {"drift.id", &level.drift.id},
             {"park.id", &level.park.id},
             {"highway.id", &level.highway.id}}};
}

// Fails on a key that is reserved or already taken; otherwise takes the level's keys into `taken`.
void claimKeys(const Level& level, const ReservedKeys& reserved, ReservedKeys& taken) {
    // The level's keys are collected apart from `taken`, so a throw halfway leaves `taken` as it
    // was and a refused level blocks no id for the levels after it.
    ReservedKeys mine;
    for (auto [field, key] : keysOf(level)) {
        // The mapped text ends the message, so whoever adds a reserved key must word its owner to
        // follow "is", as in "is an item or car id in content/garage".
        if (auto found = reserved.find(*key); found != reserved.end())
            throw content::FieldError("'" + std::string(field) + "' '" + *key + "' is " + found->second);
        // Looking in `mine` too catches a clash inside one level: if checkpoint.id and drift.id
        // are both "7", the drift one throws and names checkpoint.id as the owner.
        for (const ReservedKeys* used : {&taken, &mine})
            if (auto found = used->find(*key); found != used->end())
                throw content::FieldError("'" + std::string(field) + "' '" + *key +
                                          "' is already the id of " + found->second);
        mine.emplace(*key, "level '" + level.id + "' (" + field + ")");
    }
    // Reached only when all five keys were free, so the merge finds no duplicate to leave behind.
    taken.merge(mine);
}

// The id of a car or an item of the garage text: its "id", or a car's "carId".
const std::string* idOf(const Json& value) {
    // "id" wins when both are strings; an "id" that is not a string is passed over for "carId".
    // The pointer leads into `value`, so the document must outlive it.
    for (const char* key : {"id", "carId"})
        if (const auto found = value.find(key); found != value.end() && found->is_string())
            return &found->get_ref<const std::string&>();
    return nullptr;
}

// Every id anywhere in the text; the reader bounds the depth of this walk.
void collectIds(const Json& value, std::vector<std::string>& ids) {
    if (value.is_object()) {
        // Descends into each member whatever its name, so an id counts at any depth and the walk
        // needs no knowledge of the garage's layout.
        for (const auto& [key, member] : value.items()) {
            if ((key == "id" || key == "carId") && member.is_string())
                ids.push_back(member.get<std::string>());
            collectIds(member, ids);
        }
    } else if (value.is_array()) {
        for (const Json& member : value)
            collectIds(member, ids);
    }
}

// The air heights of each suspension that a car of the text lists.
void reserveAirHeights(const Json& document, const std::string& source, ReservedKeys& keys) {
    const auto cars = document.find("cars");
    if (cars == document.end() || !cars->is_array()) return;
    for (const Json& car : *cars) {
        // A car that is no object, or has no id, gives nullptr; it is skipped alone and the cars
        // after it are still read.
        const std::string* carId = car.is_object() ? idOf(car) : nullptr;
        const auto suspensions = carId ? car.find("suspensions") : car.end();
        if (!carId || suspensions == car.end() || !suspensions->is_array()) continue;
        for (const Json& suspension : *suspensions) {
            const std::string* id = suspension.is_object() ? idOf(suspension) : nullptr;
            if (!id) continue;
            // The key depends on suspension, car and end together, so a suspension listed by two
            // cars reserves separate keys for each.
            for (SaveKeys::End end : SaveKeys::kEnds)
                keys.emplace(
                    SaveKeys::airHeight(*id, *carId, end),
                    "an air-height key of suspension '" + *id + "' of car '" + *carId + "' in " + source);
        }
    }
}

}  // namespace

// Works on the bare JSON and applies none of the garage's own rules. A text that cannot be parsed
// adds no key and is logged; the caller goes on with the keys it already has.
void reserveGarageIds(std::string_view text, std::string_view source, ReservedKeys& keys) {
    const content::Document document = content::parse(text);
    if (!document) {
        engine::log::error(std::string(source) + ": " + document.problem +
                           "; level ids are not checked against the garage");
        return;
    }
    std::vector<std::string> ids;
    collectIds(document.json, ids);
    const std::string owner = "an item or car id in " + std::string(source);
    // A car keeps the id of each fitted item under its id followed by the category.
    for (const std::string& id : ids) {
        // The list does not tell cars from items, so every id is paired with every category; for
        // an item this reserves keys that may never be used. A key already present keeps its first
        // owner.
        keys.emplace(id, owner);
        for (std::string_view category : kUpgradeCategoryWords)
            keys.emplace(SaveKeys::fittedItem(id, category), "a fitted-item key of " + owner);
    }
    reserveAirHeights(document.json, std::string(source), keys);
}

LevelContentList parseLevelContent(std::string_view text, std::string_view source,
                                   const ReservedKeys& reserved) {
    LevelContentList list;
    // Kept apart from `reserved`, which stays unchanged and can serve another text. It lives for
    // this call, so ids are compared within one text.
    ReservedKeys taken;
    list.errors = content::readEntries(text, source, {"levels", "level", true}, [&](const Object& object) {
        Level level = readLevel(object);
        // Must come before the push: a throw here leaves the level out of the list. The claimed
        // keys are copies, so moving the level afterwards does not disturb them.
        claimKeys(level, reserved, taken);
        list.levels.push_back(std::move(level));
    });
    return list;
}

LevelContentList loadLevelContent(std::string_view path, std::string_view garagePath) {
    // Has to be complete before the levels are parsed, as each level is checked while it is read.
    // Without a garage text the fixed keys still apply.
    ReservedKeys reserved = fixedSaveKeys();
    const std::optional<std::string> garage =
        engine::resources().find(garagePath) ? engine::resources().loadText(garagePath) : std::nullopt;
    if (garage)
        reserveGarageIds(*garage, garagePath, reserved);
    else
        engine::log::warning(std::string(garagePath) +
                             ": not found; level ids are not checked against the garage");
    LevelContentList list;
    const std::optional<std::string> text = content::loadText(path, list.errors);
    if (!text) return list;
    // Replaces the whole list, errors included, so the errors loadText reports reach the caller
    // through the return above.
    list = parseLevelContent(*text, path, reserved);
    engine::log::info(std::string(path) + ": " + std::to_string(list.levels.size()) + " level(s)");
    return list;
}

}  // namespace game

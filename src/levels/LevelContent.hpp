#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/SaveKeys.hpp"
#include "levels/Level.hpp"

namespace game {

struct LevelContentList {
    std::vector<Level> levels;
    // One line per refused level (or for the whole file), naming the source, the level and the field.
    std::vector<std::string> errors;
};

// Adds the item and car ids of a garage content text and every key the save builds from them (fitted
// items, air heights). Read leniently: a car the garage refuses still keeps its ids from the levels.
void reserveGarageIds(std::string_view text, std::string_view source, ReservedKeys& keys);

// Levels of a content text (an object with a "levels" list) in play order; a level with a bad or
// clashing field is left out and logged.
LevelContentList parseLevelContent(std::string_view text, std::string_view source,
                                   const ReservedKeys& reserved);
// The shipped levels, checked against the fixed keys and the shipped garage.
LevelContentList loadLevelContent(std::string_view path = "content/levels",
                                  std::string_view garagePath = "content/garage");

}  // namespace game

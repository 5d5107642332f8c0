#pragma once

#include <array>
#include <string_view>

// The upgrade categories, one row each, in the order of the car's lists in the save:
//   X(item struct, word, content list, text key, menu slot, stat bars, list transparency)
// - word: ends the key of the category's fitted item (car id + word, "12paint") and names the car's
//   list (paintList) and its operations (GetPaint, SelectPaint, UsePaint, activePaint, PaintClickEvent);
// - content list: the car's list in content/garage and in the garage's car record;
// - text key: the language key of the category's name on its button and list entries;
// - menu slot: the place of its button among the modification menu's eight, in reading order;
// - stat bars: whether the stat bars show in its list and follow the clicked item;
// - list transparency: the menu background's alpha while its list is open (kKeep: left as it was).
// The table is plain words, so every layer can read it; the garage makes the item lists from it. A new
// category is a row here and its item struct in garage/UpgradeItems.hpp.
#define REDLINE_UPGRADE_CATEGORIES(X)                            \
    X(Paint, paint, paints, "PAINT", 0, false, 0.0f)             \
    X(Spoiler, spoiler, spoilers, "SPOILER", 4, false, 0.0f)     \
    X(Roof, roof, roofs, "ROOF", 6, false, 0.0f)                 \
    X(Rim, rim, rims, "RIM", 2, false, 0.0f)                     \
    X(Engine, engine, engines, "ENGINE", 1, true, kKeep)         \
    X(Brake, brake, brakes, "BRAKE", 3, true, kKeep)             \
    X(Handling, handling, handlings, "HANDLING", 5, true, kKeep) \
    X(Suspension, suspension, suspensions, "SUSPENSION", 7, false, 0.5f)

namespace game {

#define REDLINE_CATEGORY_WORD(Type, word, ...) std::string_view(#word),
// The words of the fitted-item keys, in the table's order.
inline constexpr std::array kUpgradeCategoryWords{REDLINE_UPGRADE_CATEGORIES(REDLINE_CATEGORY_WORD)};
#undef REDLINE_CATEGORY_WORD

}  // namespace game

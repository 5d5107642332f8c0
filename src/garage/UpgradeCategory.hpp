#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

#include "core/UpgradeCategories.hpp"

namespace game {

#define REDLINE_DECLARE_ITEM(Type, ...) struct Type;
REDLINE_UPGRADE_CATEGORIES(REDLINE_DECLARE_ITEM)
#undef REDLINE_DECLARE_ITEM

// A row of the table of upgrade categories (core/UpgradeCategories.hpp), as the garage reads it.
struct UpgradeCategory {
    std::string_view word;
    std::string_view contentList;
    std::string_view textKey;
    int menuSlot = 0;
    bool statBars = false;
    std::optional<float> listTransparency;
};

// The list of such a category leaves the menu background's transparency as it was.
inline constexpr std::optional<float> kKeep = std::nullopt;

template <class T>
constexpr UpgradeCategory categoryOf();

#define REDLINE_CATEGORY_ROW(Type, word, list, key, slot, bars, transparency) \
    template <>                                                               \
    constexpr UpgradeCategory categoryOf<Type>() {                            \
        return {#word, #list, key, slot, bars, transparency};                 \
    }
REDLINE_UPGRADE_CATEGORIES(REDLINE_CATEGORY_ROW)
#undef REDLINE_CATEGORY_ROW

inline constexpr std::size_t kCategoryCount = kUpgradeCategoryWords.size();

// The position of a category's row in the table.
template <class T>
constexpr std::size_t categoryIndex() {
    return static_cast<std::size_t>(std::ranges::find(kUpgradeCategoryWords, categoryOf<T>().word) -
                                    kUpgradeCategoryWords.begin());
}

// Calls `visit(std::type_identity<Item>{})` for the item struct of every category, in the table's order.
template <class Visit>
constexpr void forEachCategory(Visit&& visit) {
#define REDLINE_VISIT_CATEGORY(Type, ...) visit(std::type_identity<Type>{});
    REDLINE_UPGRADE_CATEGORIES(REDLINE_VISIT_CATEGORY)
#undef REDLINE_VISIT_CATEGORY
}

}  // namespace game

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "garage/UpgradeItems.hpp"

namespace game {

// A car of the garage as the content file describes it: its price and its eight upgrade lists. Models
// are named (child paths under the car) and bound when the car is fitted.
struct GarageCar {
    std::string id;
    // The language key of the car's name; "" when the content gives none, and the garage shows the id.
    std::string name;
    int price = 0;
#define REDLINE_CONTENT_LIST(Type, word, member, ...) std::vector<Type> member;
    REDLINE_UPGRADE_CATEGORIES(REDLINE_CONTENT_LIST)
#undef REDLINE_CONTENT_LIST

    // The list of a category, by its item struct.
    template <class T>
    std::vector<T>& list();
    template <class T>
    const std::vector<T>& list() const;

    // The car's id and every item id, each a key of the save.
    std::vector<std::string> ids() const;
};

#define REDLINE_CONTENT_LIST_OF(Type, word, member, ...)            \
    template <>                                                     \
    inline std::vector<Type>& GarageCar::list<Type>() {             \
        return member;                                              \
    }                                                               \
    template <>                                                     \
    inline const std::vector<Type>& GarageCar::list<Type>() const { \
        return member;                                              \
    }
REDLINE_UPGRADE_CATEGORIES(REDLINE_CONTENT_LIST_OF)
#undef REDLINE_CONTENT_LIST_OF

struct GarageContent {
    std::vector<GarageCar> cars;
    // One line per rejected car (or for the whole file), naming the source, the car and the field.
    std::vector<std::string> errors;

    const GarageCar* find(std::string_view id) const;
};

// Cars of a garage content text (an object with a "cars" list). A car with a bad field, or with an id
// that is already a key of the save, is left out and logged.
GarageContent parseGarageContent(std::string_view text, std::string_view source);
// The shipped garage, "content/garage".
GarageContent loadGarageContent(std::string_view path = "content/garage");

}  // namespace game

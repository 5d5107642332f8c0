#pragma once

#include <string>
#include <string_view>

#include "levels/Level.hpp"

namespace game::modes {

// The level the player chose; none in a scene opened without the level manager.
const Level* chosenLevel();
// Such a scene drives a level of the kind Null.
const Level& activeLevel();
// The key's text in the running language, as written.
std::string text(std::string_view key);

}  // namespace game::modes

#pragma once

#include <string>
#include <vector>

namespace app {

// What keeps the game from being played at all, one short sentence each for the screen and the log:
// no language in the language collection, no car in the car content. Empty when the game can start.
std::vector<std::string> installProblems();

}  // namespace app

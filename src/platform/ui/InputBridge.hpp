#pragma once

namespace engine {

// Hands the pointer input of every source (window, script, tests) to the UI's event system, and lets
// input scripts click UI objects by name or path.
void routeInputToUi();

}  // namespace engine

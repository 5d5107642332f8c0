#pragma once

namespace game {

// Where the active camera sits; the engine sound of that side is the audible one.
enum class CamLocation { Interior = 0, Exterior = 1 };

}  // namespace game

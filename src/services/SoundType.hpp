#pragma once

namespace game {

// Which of the two volume settings a sound follows.
enum class SoundType { Sfx = 0, Music = 1 };

}  // namespace game

#pragma once

#include <cstdint>

namespace game {

// The game's fixed tuning numbers. Readers may fold them in; nothing here is ever written.
struct Constants {
    Constants() = delete;

    static constexpr std::int32_t MAX_ENGINE_TORQUE = 2000;
    // Full scale of the garage's maximum-speed bar, km/h.
    static constexpr std::int32_t MAX_SPEED = 400;
    // Full scale of the garage's acceleration bar.
    static constexpr float MAX_ACCELERATION = 7000.0f;
    // Length in metres of the sideways rays that spot a close overtake.
    static constexpr float CLOSE_OVERTAKE_DISTANCE = 1.5f;
    // Free-ride highway pay: per close overtake and per metre driven.
    static constexpr float CLOSE_OVERTAKE_REWARD = 20.0f;
    static constexpr float DISTANCE_REWARD = 0.25f;
    // Seconds of driving time given back by an accepted rebirth offer.
    static constexpr float REBIRTH_TIME_REWARD = 5.0f;
    // Seconds the rebirth offer waits before it closes by itself.
    static constexpr float REBIRTH_TIME = 5.0f;
    // Ceiling and default of the music volume; shown as 100 %.
    static constexpr float MAX_MUSIC_VOLUME = 0.4f;

    struct BRAKE_FORCE {
        static constexpr std::int32_t MAX = 4000;
        static constexpr std::int32_t MIN = 300;
    };

    // Air-suspension travel in metres; MAX is also the default height.
    struct SUSPENSION_HEIGHT {
        static constexpr float MAX = 0.2f;
        static constexpr float MIN = 0.05f;
    };

    // Road grip of handling items; MAX is the full scale of the handling bar.
    struct HANDLING {
        static constexpr float MIN = 0.8f;
        static constexpr float MAX = 2.5f;
    };
};

}  // namespace game

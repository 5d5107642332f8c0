#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClipLibrary.hpp"

namespace game {

// The game's sounds, synthesised at start (no sample files) and kept in the engine's clip library under
// these names. Engine, skid and air-suspension sounds are seamless loops; the music tracks do not loop
// (the sound manager fades between them).
class SoundClips {
  public:
    SoundClips() = delete;

    static constexpr std::string_view ENGINE_IDLE = "EngineIdle";
    static constexpr std::string_view ENGINE_HIGH_REV = "EngineHighRev";
    static constexpr std::string_view SKID = "Skid";
    static constexpr std::string_view AIR_SUSPENSION = "AirSuspension";
    static constexpr std::string_view REWARD = "Reward";
    static constexpr std::string_view COMPLETE = "Complete";
    static constexpr std::string_view FAILED = "Failed";
    static constexpr std::string_view CHECKPOINT = "Checkpoint";
    static constexpr std::string_view CLICK = "Click";
    static constexpr std::array<std::string_view, 2> MUSIC = {"MusicCruise", "MusicNight"};
    static constexpr std::array<std::string_view, 4> LOOPS = {ENGINE_IDLE, ENGINE_HIGH_REV, SKID,
                                                              AIR_SUSPENSION};

    static constexpr int SAMPLE_RATE = 22050;
    static constexpr float LOOP_LENGTH = 2.0f;

    // Makes every clip and adds it to the library.
    static void createAll(engine::AudioClipLibrary& library);
    // The music tracks of the library in the order of MUSIC (missing ones left out).
    static std::vector<engine::AudioClipPtr> musicList(const engine::AudioClipLibrary& library);
};

}  // namespace game

#pragma once

#include <array>
#include <future>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClipLibrary.hpp"

namespace game {

// The game's sounds, made by the synthesiser from the recipes here and kept in the engine's clip library
// under these names. The effects ship as WAV files that tools/make_sound_clips writes from the same
// recipes; the music is synthesised while the game runs. Engine, skid and air-suspension sounds are
// seamless loops; the music tracks do not loop (the sound manager fades between them).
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

    static constexpr std::array<std::string_view, 9> SHIPPED = {
        ENGINE_IDLE, ENGINE_HIGH_REV, SKID, AIR_SUSPENSION, REWARD, COMPLETE, FAILED, CHECKPOINT, CLICK};
    // The resource folder of the shipped files, one "<name>.wav" each.
    static constexpr std::string_view FOLDER = "sounds";

    static constexpr int SAMPLE_RATE = 22050;
    static constexpr float LOOP_LENGTH = 2.0f;

    // Synthesises the clip of that name (a shipped one or a music track); none for an unknown name.
    static engine::AudioClipPtr synthesise(std::string_view name);
    // Adds the shipped clips to the library, read from their files; a file that is missing or broken is
    // logged and its clip synthesised.
    static void createAll(engine::AudioClipLibrary& library);
    // The music tracks in the order of MUSIC, made once a run on a worker thread that the first call
    // starts; ready some frames later.
    static std::shared_future<std::vector<engine::AudioClipPtr>> music();
};

}  // namespace game
